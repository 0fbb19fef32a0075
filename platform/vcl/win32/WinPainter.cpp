/*
 * Fills a memory image with the background at construction and copies it to the target on Present,
 * which does nothing when the image is null.
 */
#include "WinPainter.h"

#include "PixelDrawing.h"

TWinPainter::TWinPainter(HDC Target, int Width, int Height, COLORREF Background)
    : FTarget(Target), FBuffer(Width, Height) {
    FillPixels(FBuffer.Pixels(), {0, 0, Width, Height},
               ToPixel(static_cast<TColor>(Background & 0xFFFFFF)));
}

void TWinPainter::Present() const {
    if (!FBuffer.IsNull())
        BitBlt(FTarget, 0, 0, FBuffer.Width(), FBuffer.Height(), FBuffer.Context(), 0, 0, SRCCOPY);
}
