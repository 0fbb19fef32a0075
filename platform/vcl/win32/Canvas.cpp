// The canvas: drawing by the shared pixel rules on a bitmap's DIB section or, during a paint, on
// the control's back buffer, so that a control shows the pixels a bitmap would hold.
#include "LineSpans.h"
#include "PixelDrawing.h"
#include "WinImage.h"
#include "WinPainter.h"

#include <utility>

TCanvas::TCanvas() : FBrush(std::make_unique<TBrush>()), FPen(std::make_unique<TPen>()) {}

TCanvas::~TCanvas() = default;

// Runs Op on the surface's pixels, then reports the change.
template <class Operation> void TCanvas::Draw(Operation&& Op) {
    if (FPainter)
        Op(FPainter->Pixels());
    else if (FImage)
        Op(FImage->Pixels());
    else
        throw EInvalidGraphicOperation("Canvas does not allow drawing");
    if (OnChange)
        OnChange(this);
}

void TCanvas::FillRect(const TRect& Rect) {
    Draw(
        [&](const TPixelSurface& Surface) { FillPixels(Surface, Rect, ToPixel(FBrush->Color())); });
}

void TCanvas::LineTo(int X, int Y) {
    const std::uint32_t pixel = ToPixel(FPen->Color());
    Draw([&](const TPixelSurface& Surface) {
        ForEachLineSpan(FPenPos.X, FPenPos.Y, X, Y,
                        [&](const TRect& Span) { FillPixels(Surface, Span, pixel); });
    });
    FPenPos = {X, Y};
}

void TCanvas::CopyRect(const TRect& Dest, const TCanvas* Canvas, const TRect& Source) {
    if (!Canvas || !Canvas->FImage)
        throw EInvalidGraphicOperation("CopyRect needs a bitmap's canvas as its source");
    if (Dest.Width() <= 0 || Dest.Height() <= 0 || Source.Width() <= 0 || Source.Height() <= 0)
        return;
    const TPixelView source = std::as_const(*Canvas->FImage).Pixels();
    Draw([&](const TPixelSurface& Surface) { CopyPixels(Surface, Dest, source, Source); });
}

TColor TCanvas::Pixels(int X, int Y) const {
    if (!FImage)
        throw EInvalidGraphicOperation("Only a bitmap's canvas can be read");
    const TPixelView pixels = std::as_const(*FImage).Pixels();
    if (!pixels.Contains(X, Y))
        throw EInvalidGraphicOperation("Pixel outside the bitmap");
    return FromPixel(pixels.Row(Y)[X]);
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
    Draw([&](const TPixelSurface& Surface) {
        FillPixels(Surface, {X, Y, X + 1, Y + 1}, ToPixel(Color));
    });
}
