// The canvas: drawing on a bitmap's image by the shared pixel rules or, during a paint, on a
// control's painter by the same rules.
#include "LineSpans.h"
#include "PixelDrawing.h"
#include "vcl/Graphics.h"
#include "vcl/QtBridge.h"

#include <QImage>
#include <QPainter>

#include <utility>

namespace {

QRect ToQRect(const TRect& Rect) {
    return QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
}

// A surface to draw on: a bitmap's pixels, or the painter of a paint event.
struct TQtSurface {
    QImage* Image;
    QPainter* Painter;

    void Fill(const TRect& Rect, TColor Color) const {
        if (Painter)
            Painter->fillRect(ToQRect(Rect), ToQColor(Color));
        else
            FillPixels(PixelsOf(*Image), Rect, ToPixel(Color));
    }
};

// The Source rectangle of Image as it shows on Dest, made by the shared stretch rule.
QImage Stretched(const QImage& Image, const TRect& Dest, const TRect& Source) {
    QImage result(Dest.Width(), Dest.Height(), QImage::Format_RGB32);
    CopyPixels(PixelsOf(result), {0, 0, Dest.Width(), Dest.Height()}, PixelsOf(Image), Source);
    return result;
}

} // namespace

TCanvas::TCanvas() : FBrush(std::make_unique<TBrush>()), FPen(std::make_unique<TPen>()) {}

TCanvas::~TCanvas() = default;

// Runs Op on the surface, then reports the change.
template <class Operation> void TCanvas::Draw(Operation&& Op) {
    if (!FPainter && !FImage)
        throw EInvalidGraphicOperation("Canvas does not allow drawing");
    Op(TQtSurface{FImage, FPainter});
    if (OnChange)
        OnChange(this);
}

void TCanvas::FillRect(const TRect& Rect) {
    Draw([&](const TQtSurface& Surface) { Surface.Fill(Rect, FBrush->Color()); });
}

void TCanvas::LineTo(int X, int Y) {
    Draw([&](const TQtSurface& Surface) {
        ForEachLineSpan(FPenPos.X, FPenPos.Y, X, Y,
                        [&](const TRect& Span) { Surface.Fill(Span, FPen->Color()); });
    });
    FPenPos = {X, Y};
}

void TCanvas::CopyRect(const TRect& Dest, const TCanvas* Canvas, const TRect& Source) {
    if (!Canvas || !Canvas->FImage)
        throw EInvalidGraphicOperation("CopyRect needs a bitmap's canvas as its source");
    if (Dest.Width() <= 0 || Dest.Height() <= 0 || Source.Width() <= 0 || Source.Height() <= 0)
        return;
    const QImage& source = *Canvas->FImage;
    Draw([&](const TQtSurface& Surface) {
        if (Surface.Painter && Dest.Width() == Source.Width() && Dest.Height() == Source.Height())
            Surface.Painter->drawImage(QPoint(Dest.Left, Dest.Top), source, ToQRect(Source));
        else if (Surface.Painter)
            Surface.Painter->drawImage(Dest.Left, Dest.Top, Stretched(source, Dest, Source));
        else
            CopyPixels(PixelsOf(*Surface.Image), Dest, PixelsOf(source), Source);
    });
}

TColor TCanvas::Pixels(int X, int Y) const {
    if (!FImage)
        throw EInvalidGraphicOperation("Only a bitmap's canvas can be read");
    if (!FImage->valid(X, Y))
        throw EInvalidGraphicOperation("Pixel outside the bitmap");
    return FromPixel(FImage->pixel(X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
    Draw([&](const TQtSurface& Surface) { Surface.Fill({X, Y, X + 1, Y + 1}, Color); });
}
