/*
 * Draws a bevel as nested one-pixel rings, then shrinks the caller's rectangle to the area left
 * inside them.
 */
#include "vcl/Graphics.h"

namespace {

// One ring on the outermost pixels of the inclusive box Left..Right, Top..Bottom.
void DrawRing(TCanvas* Canvas, int Left, int Top, int Right, int Bottom, TColor TopColor,
              TColor BottomColor) {
    Canvas->Pen()->SetColor(TopColor);
    Canvas->MoveTo(Left, Bottom);
    Canvas->LineTo(Left, Top);
    Canvas->LineTo(Right, Top);
    Canvas->Pen()->SetColor(BottomColor);
    Canvas->LineTo(Right, Bottom);
    // A line leaves out its end point, so only by running on to Left - 1 does this one repaint the
    // bottom-left pixel in BottomColor.
    Canvas->LineTo(Left - 1, Bottom);
}

} // namespace

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    for (int ring = 0; ring < Width; ++ring)
        DrawRing(Canvas, Rect.Left + ring, Rect.Top + ring, Rect.Right - 1 - ring,
                 Rect.Bottom - 1 - ring, TopColor, BottomColor);
    Rect = TRect{Rect.Left + Width, Rect.Top + Width, Rect.Right - Width, Rect.Bottom - Width};
}
