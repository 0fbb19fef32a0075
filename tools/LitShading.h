// The shading of lit segments: bright green along the middle, paler towards the rim, the rim
// lighter where it faces up or left, so the segments look slightly raised.
#pragma once

namespace glyphs {

// The tone (see Tint) of the pixel (X, Y) of a lit Segment in Cell, in cell coordinates.
double LitTone(int Cell, char Segment, int X, int Y);

} // namespace glyphs
