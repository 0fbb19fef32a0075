// The colours of the glyph strip and the palette it is stored with.
#pragma once

#include "vcl/Graphics.h"

#include <vector>

namespace glyphs {

constexpr TColor BackgroundColor = clBlack;
constexpr TColor UnlitColor = 0x005A00; // dark green

// 256 entries: 0 the background, 1 the unlit green, 2 to 198 the tint ramp, 199 to 255 white.
std::vector<TColor> StripPalette();

// The tint of the ramp for a tone from -1 (deep shadow) over 0 (the core of a lit segment) and
// 0.5 (its rim) to 1 (highlight); tones outside are taken at the nearer end.
TColor Tint(double Tone);

} // namespace glyphs
