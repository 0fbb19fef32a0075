// The canvas: drawing on a bitmap's image or, during a paint, on a control's painter.
#include "vcl/Graphics.h"
#include "vcl/QtBridge.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <optional>

namespace {

QRect ToQRect(const TRect& Rect) {
    return QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
}

TColor FromQRgb(QRgb Rgb) {
    return static_cast<TColor>(qRed(Rgb) | (qGreen(Rgb) << 8) | (qBlue(Rgb) << 16));
}

// Calls Plot for every pixel of the line from (X0, Y0) to (X1, Y1), the end point left out.
template <class PlotPixel> void ForEachLinePixel(int X0, int Y0, int X1, int Y1, PlotPixel Plot) {
    const int dx = std::abs(X1 - X0);
    const int dy = -std::abs(Y1 - Y0);
    const int stepX = X0 < X1 ? 1 : -1;
    const int stepY = Y0 < Y1 ? 1 : -1;
    int error = dx + dy;
    while (X0 != X1 || Y0 != Y1) {
        Plot(X0, Y0);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            X0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            Y0 += stepY;
        }
    }
}

// A horizontal or vertical line as the one rectangle of its pixels, the end point left out (the
// pixels ForEachLinePixel plots, filled at once: bevels are drawn of such lines, a pixel at a
// time they would cost a repaint thousands of fills); nothing for any other line.
std::optional<QRect> StraightSpan(int X0, int Y0, int X1, int Y1) {
    if (Y0 == Y1)
        return X1 >= X0 ? QRect(X0, Y0, X1 - X0, 1) : QRect(X1 + 1, Y0, X0 - X1, 1);
    if (X0 == X1)
        return Y1 >= Y0 ? QRect(X0, Y0, 1, Y1 - Y0) : QRect(X0, Y1 + 1, 1, Y0 - Y1);
    return std::nullopt;
}

} // namespace

TCanvas::TCanvas() : FBrush(std::make_unique<TBrush>()), FPen(std::make_unique<TPen>()) {}

TCanvas::~TCanvas() = default;

// Runs Op with a painter on the surface, then reports the change.
template <class Operation> void TCanvas::Draw(Operation&& Op) {
    if (FPainter) {
        Op(*FPainter);
    } else if (FImage) {
        QPainter painter(FImage);
        Op(painter);
    } else {
        throw EInvalidGraphicOperation("Canvas does not allow drawing");
    }
    if (OnChange)
        OnChange(this);
}

void TCanvas::FillRect(const TRect& Rect) {
    Draw([&](QPainter& Painter) { Painter.fillRect(ToQRect(Rect), ToQColor(FBrush->Color())); });
}

void TCanvas::LineTo(int X, int Y) {
    const QColor color = ToQColor(FPen->Color());
    Draw([&](QPainter& Painter) {
        if (const std::optional<QRect> span = StraightSpan(FPenPos.X, FPenPos.Y, X, Y))
            Painter.fillRect(*span, color);
        else
            ForEachLinePixel(FPenPos.X, FPenPos.Y, X, Y,
                             [&](int PX, int PY) { Painter.fillRect(PX, PY, 1, 1, color); });
    });
    FPenPos = {X, Y};
}

void TCanvas::CopyRect(const TRect& Dest, const TCanvas* Canvas, const TRect& Source) {
    if (!Canvas || !Canvas->FImage)
        throw EInvalidGraphicOperation("CopyRect needs a bitmap's canvas as its source");
    if (Dest.Width() <= 0 || Dest.Height() <= 0 || Source.Width() <= 0 || Source.Height() <= 0)
        return;
    const QImage source = *Canvas->FImage; // a shared copy, so a canvas may copy onto itself
    Draw([&](QPainter& Painter) {
        Painter.save();
        Painter.setCompositionMode(QPainter::CompositionMode_Source);
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        Painter.drawImage(ToQRect(Dest), source, ToQRect(Source));
        Painter.restore();
    });
}

TColor TCanvas::Pixels(int X, int Y) const {
    if (!FImage)
        throw EInvalidGraphicOperation("Only a bitmap's canvas can be read");
    if (!FImage->valid(X, Y))
        throw EInvalidGraphicOperation("Pixel outside the bitmap");
    return FromQRgb(FImage->pixel(X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
    Draw([&](QPainter& Painter) { Painter.fillRect(X, Y, 1, 1, ToQColor(Color)); });
}
