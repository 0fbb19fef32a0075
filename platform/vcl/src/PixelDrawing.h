// Filling and copying rectangles of pixel arrays, clipped to the arrays. Private to the layer's
// sources: a bitmap's canvas draws with these on both backends.
#pragma once

#include "PixelSurface.h"

// Fills the part of Rect inside Surface with Pixel.
void FillPixels(const TPixelSurface& Surface, const TRect& Rect, std::uint32_t Pixel);

// Copies the Source rectangle of Image onto the Dest rectangle of Surface, stretched or shrunk
// when the sizes differ, as Qt's drawImage without smoothing does it: every destination pixel
// takes the source pixel under its centre, worked out in 16.16 fixed point from the first pixel
// shown (see StretchMap.h). Parts of Source outside Image are dropped with their share of Dest.
// Image and Surface may be the same array.
void CopyPixels(const TPixelSurface& Surface, const TRect& Dest, const TPixelView& Image,
                const TRect& Source);
