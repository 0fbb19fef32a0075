// The bitmap: an RGB image, the palette it is stored with, and its canvas.
#include "BmpFile.h"
#include "vcl/SysUtils.h"

#include <QPainter>

#include <fstream>
#include <iterator>

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()), FCanvas(std::make_unique<TCanvas>()) {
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

void TBitmap::Replace(const QImage& Image, std::vector<TColor> Palette) {
    *FImage = Image;
    FPalette = std::move(Palette);
    Changed();
}

void TBitmap::SetSize(int AWidth, int AHeight) {
    if (AWidth == Width() && AHeight == Height())
        return;
    QImage resized;
    if (AWidth > 0 && AHeight > 0) {
        resized = QImage(AWidth, AHeight, QImage::Format_RGB32);
        if (resized.isNull())
            throw EInvalidGraphic(Format("Cannot make a bitmap of %d x %d", AWidth, AHeight));
        resized.fill(Qt::white);
        QPainter painter(&resized);
        painter.drawImage(0, 0, *FImage);
    }
    Replace(resized, FPalette);
}

void TBitmap::SetPalette(std::vector<TColor> Value) {
    if (Value.size() > 256)
        throw EInvalidGraphic("A palette holds at most 256 colours");
    FPalette = std::move(Value);
}

void TBitmap::Assign(const TBitmap& Source) {
    Replace(*Source.FImage, Source.FPalette);
}

TColor TBitmap::TransparentColor() const {
    if (Empty())
        return PaletteRelative | clBlack;
    return PaletteRelative | FCanvas->Pixels(0, Height() - 1);
}

void TBitmap::LoadFromBytes(const std::vector<std::uint8_t>& Bytes) {
    TBmpImage image = DecodeBmp(Bytes);
    Replace(image.Pixels, std::move(image.Palette));
}

std::vector<std::uint8_t> TBitmap::SaveToBytes() const {
    if (Empty())
        throw EInvalidGraphic("An empty bitmap cannot be stored");
    if (FPalette.empty())
        throw EInvalidGraphic("A bitmap without a palette cannot be stored");
    return EncodeBmp(*FImage, FPalette);
}

void TBitmap::LoadFromFile(const String& FileName) {
    std::ifstream file(FileName, std::ios::binary);
    if (!file)
        throw EFOpenError(Format("Cannot open file %s", FileName.c_str()));
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (file.bad())
        throw EFOpenError(Format("Cannot open file %s", FileName.c_str()));
    LoadFromBytes(bytes);
}

void TBitmap::SaveToFile(const String& FileName) const {
    const std::vector<std::uint8_t> bytes = SaveToBytes();
    std::ofstream file(FileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        throw Exception(Format("Cannot create file %s", FileName.c_str()));
}

void TBitmap::ReadData(const std::vector<std::uint8_t>& Data) {
    if (Data.size() < 4)
        throw EInvalidGraphic("Bitmap image is not valid");
    const std::uint32_t count =
        Data[0] | (Data[1] << 8) | (Data[2] << 16) | (static_cast<std::uint32_t>(Data[3]) << 24);
    if (count != Data.size() - 4)
        throw EInvalidGraphic("Bitmap image is not valid");
    if (count == 0) {
        Replace(QImage(), {});
        return;
    }
    LoadFromBytes(std::vector<std::uint8_t>(Data.begin() + 4, Data.end()));
}
