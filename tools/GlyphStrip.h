// Drawing the glyph strip: eleven seven-segment cells side by side, lit segments shaded bright
// green and unlit ones dark green on black.
#pragma once

#include "vcl/Graphics.h"

namespace glyphs {

// Makes Strip the 418 x 53 glyph strip with its palette.
void DrawStrip(TBitmap& Strip);

} // namespace glyphs
