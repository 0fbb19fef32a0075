// The bitmap: a DIB section, the palette it is stored with, and its canvas (the parts both
// backends share are in src/BitmapFiles.cpp).
#include "BitmapFiles.h"
#include "BmpFile.h"
#include "PixelDrawing.h"
#include "WinImage.h"
#include "vcl/SysUtils.h"

#include <utility>

TPixelView PixelsOf(const TWinImage& Image) {
    return Image.Pixels();
}

TPixelSurface PixelsOf(TWinImage& Image) {
    return Image.Pixels();
}

TBitmap::TBitmap() : FImage(std::make_unique<TWinImage>()), FCanvas(std::make_unique<TCanvas>()) {
    FCanvas->SetImage(FImage.get());
    // Drawing on the canvas thus reaches the bitmap's own OnChange, with the bitmap as the sender.
    FCanvas->OnChange = [this](TObject*) { Changed(); };
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const {
    return FImage->Width();
}

int TBitmap::Height() const {
    return FImage->Height();
}

void TBitmap::Changed() {
    if (OnChange)
        OnChange(this);
}

// The new image is assigned into the existing object, because the canvas was given that object's
// address in the constructor and keeps drawing on it.
void TBitmap::Replace(const TWinImage& Image, std::vector<TColor> Palette) {
    *FImage = Image;
    FPalette = std::move(Palette);
    Changed();
}

// Keeps the old pixels at the top left and makes the added area white: going from 10 x 10 to 20 x
// 10 leaves the right ten columns white. A width or height of zero or less leaves an empty image,
// without an exception. The palette stays in each case.
void TBitmap::SetSize(int AWidth, int AHeight) {
    if (AWidth == Width() && AHeight == Height())
        return;
    TWinImage resized;
    if (AWidth > 0 && AHeight > 0) {
        resized = TWinImage(AWidth, AHeight);
        if (resized.IsNull())
            throw EInvalidGraphic(Format("Cannot make a bitmap of %d x %d", AWidth, AHeight));
        FillPixels(resized.Pixels(), {0, 0, AWidth, AHeight}, ToPixel(clWhite));
        const TPixelView old = std::as_const(*FImage).Pixels();
        CopyPixels(resized.Pixels(), {0, 0, old.Width, old.Height}, old,
                   {0, 0, old.Width, old.Height});
    }
    Replace(resized, FPalette);
}

void TBitmap::Assign(const TBitmap& Source) {
    Replace(*Source.FImage, Source.FPalette);
}

// Decodes and copies into a separate image first, so bytes that raise an exception leave the
// present picture and palette as they were.
void TBitmap::LoadFromBytes(const std::vector<std::uint8_t>& Bytes) {
    TBmpImage decoded = DecodeBmp(Bytes);
    TWinImage image(decoded.Width, decoded.Height);
    if (image.IsNull())
        throw EInvalidGraphic("Bitmap image is not valid");
    const TRect all{0, 0, decoded.Width, decoded.Height};
    CopyPixels(image.Pixels(), all, decoded.View(), all);
    Replace(image, std::move(decoded.Palette));
}

void TBitmap::ReadData(const std::vector<std::uint8_t>& Data) {
    const std::vector<std::uint8_t> file = StoredBitmapFile(Data);
    // No file in the data clears the picture and palette, and this too is reported as a change.
    if (file.empty())
        Replace(TWinImage(), {});
    else
        LoadFromBytes(file);
}
