// Which source pixel each destination pixel of a stretched copy takes, along one axis. Private to
// the layer's sources.
#pragma once

#include <vector>

// For the destination pixels First .. First + Count - 1 of a span of DestLength pixels that shows
// SourceLength source pixels, the index of the source pixel each one takes (0 is the span's first
// source pixel). This is Qt's nearest-pixel scaling: the step is SourceLength / DestLength in
// 16.16 fixed point, cut to a whole number of units, and the first pixel's position is the
// centre of pixel First, rounded up to a unit less one; the next pixels add the step.
std::vector<int> StretchMap(int SourceLength, int DestLength, int First, int Count);
