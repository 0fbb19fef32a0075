// The bitmap: an RGB image, the palette it is stored with, and its canvas (the parts both backends
// share are in src/BitmapFiles.cpp).
#include "BitmapFiles.h"
#include "BmpFile.h"
#include "PixelDrawing.h"
#include "vcl/SysUtils.h"

#include <QImage>

#include <utility>

// The stride is counted in pixels, not bytes: a row of a 32-bit image takes four bytes per pixel.
TPixelView PixelsOf(const QImage& Image) {
    return {reinterpret_cast<const std::uint32_t*>(Image.constBits()), Image.width(),
            Image.height(), Image.bytesPerLine() / 4};
}

// Unlike constBits(), bits() first gives the image its own copy of pixels it shares with another
// QImage, so writing here leaves that other image alone.
TPixelSurface PixelsOf(QImage& Image) {
    return {reinterpret_cast<std::uint32_t*>(Image.bits()), Image.width(), Image.height(),
            Image.bytesPerLine() / 4};
}

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()), FCanvas(std::make_unique<TCanvas>()) {
    // The canvas keeps this pointer, so later changes assign into *FImage and never put another
    // QImage in its place.
    FCanvas->SetImage(FImage.get());
    FCanvas->OnChange = [this](TObject*) { Changed(); };
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
    return FImage->width();
}

int TBitmap::Height() const {
    return FImage->height();
}

void TBitmap::Changed() {
    if (OnChange)
        OnChange(this);
}

// Pixels and palette are both in place before OnChange runs, so a handler sees them matching.
// Palette comes by value, so FPalette itself may be passed.
void TBitmap::Replace(const QImage& Image, std::vector<TColor> Palette) {
    *FImage = Image;
    FPalette = std::move(Palette);
    Changed();
}

void TBitmap::SetSize(int AWidth, int AHeight) {
    if (AWidth == Width() && AHeight == Height())
        return;
    QImage resized;
    // With either side zero or negative the image stays null, so SetSize(0, 5) gives 0 x 0.
    if (AWidth > 0 && AHeight > 0) {
        resized = QImage(AWidth, AHeight, QImage::Format_RGB32);
        if (resized.isNull())
            throw EInvalidGraphic(Format("Cannot make a bitmap of %d x %d", AWidth, AHeight));
        resized.fill(Qt::white);
        const TPixelView old = PixelsOf(std::as_const(*FImage));
        // Equal rectangles keep the old pixels unscaled at the top left; growing from 10 to 20
        // wide leaves columns 10 to 19 white.
        CopyPixels(PixelsOf(resized), {0, 0, old.Width, old.Height}, old,
                   {0, 0, old.Width, old.Height});
    }
    Replace(resized, FPalette);
}

void TBitmap::Assign(const TBitmap& Source) {
    Replace(*Source.FImage, Source.FPalette);
}

void TBitmap::LoadFromBytes(const std::vector<std::uint8_t>& Bytes) {
    // Decoding comes first, so bytes that raise an exception leave the present picture and palette
    // as they were.
    TBmpImage decoded = DecodeBmp(Bytes);
    QImage image(decoded.Width, decoded.Height, QImage::Format_RGB32);
    if (image.isNull())
        throw EInvalidGraphic("Bitmap image is not valid");
    const TRect all{0, 0, decoded.Width, decoded.Height};
    CopyPixels(PixelsOf(image), all, decoded.View(), all);
    Replace(image, std::move(decoded.Palette));
}

void TBitmap::ReadData(const std::vector<std::uint8_t>& Data) {
    const std::vector<std::uint8_t> file = StoredBitmapFile(Data);
    if (file.empty())
        Replace(QImage(), {});
    else
        LoadFromBytes(file);
}
