/*
 * Fills the whole strip with background, then tests each cell's pixels against every segment and
 * colours only those covered.
 */
#include "GlyphStrip.h"

#include "GlyphSegments.h"
#include "LitShading.h"
#include "TintRamp.h"

namespace glyphs {

namespace {

// Shifts cell coordinates into the strip: cell 3 starts at column 114.
void DrawSegment(TCanvas* Canvas, int Cell, char Segment) {
    const bool lit = SegmentLit(Cell, Segment);
    for (int y = 0; y < CellHeight; ++y)
        for (int x = 0; x < CellWidth; ++x)
            if (SegmentCovers(Segment, x, y))
                Canvas->SetPixels(Cell * CellWidth + x, y,
                                  lit ? Tint(LitTone(Cell, Segment, x, y)) : UnlitColor);
}

} // namespace

void DrawStrip(TBitmap& Strip) {
    Strip.SetSize(CellCount * CellWidth, CellHeight);
    // Every colour drawn below has an exact entry here, since Tint returns only ramp entries.
    Strip.SetPalette(StripPalette());
    TCanvas* canvas = Strip.Canvas();
    canvas->Brush()->SetColor(BackgroundColor);
    canvas->FillRect(Rect(0, 0, Strip.Width(), Strip.Height()));
    for (int cell = 0; cell < CellCount; ++cell)
        for (char segment : Segments)
            DrawSegment(canvas, cell, segment);
}

} // namespace glyphs
