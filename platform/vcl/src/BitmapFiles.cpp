/*
 * Moves bitmaps between memory, BMP bytes and files, and keeps the palette that storing needs.
 * Saving encodes the pixels against that palette and then writes the bytes; loading reads the
 * whole file before LoadFromBytes sees it. Unsuitable data raises EInvalidGraphic, and file
 * trouble raises exceptions that name the file.
 */
#include "BitmapFiles.h"

#include "BmpFile.h"
#include "vcl/SysUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

// The layer's file names are UTF-8; Windows' narrow calls would take them in the ANSI code page.
std::filesystem::path Utf8Path(const String& FileName) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(FileName.data()), FileName.size()));
}

} // namespace

// The first four bytes are a little-endian count of the bytes that follow: 2, 0, 0, 0 must be
// followed by exactly two. A count of 0 with nothing after it gives an empty result.
std::vector<std::uint8_t> StoredBitmapFile(const std::vector<std::uint8_t>& Data) {
    if (Data.size() < 4)
        throw EInvalidGraphic("Bitmap image is not valid");
    const std::uint32_t count =
        Data[0] | (Data[1] << 8) | (Data[2] << 16) | (static_cast<std::uint32_t>(Data[3]) << 24);
    if (count != Data.size() - 4)
        throw EInvalidGraphic("Bitmap image is not valid");
    return std::vector<std::uint8_t>(Data.begin() + 4, Data.end());
}

void TBitmap::SetPalette(std::vector<TColor> Value) {
    if (Value.size() > 256)
        throw EInvalidGraphic("A palette holds at most 256 colours");
    FPalette = std::move(Value);
}

TColor TBitmap::TransparentColor() const {
    if (Empty())
        return PaletteRelative | clBlack;
    // The bottom-left pixel decides which colour is transparent.
    return PaletteRelative | FCanvas->Pixels(0, Height() - 1);
}

std::vector<std::uint8_t> TBitmap::SaveToBytes() const {
    if (Empty())
        throw EInvalidGraphic("An empty bitmap cannot be stored");
    if (FPalette.empty())
        throw EInvalidGraphic("A bitmap without a palette cannot be stored");
    return EncodeBmp(PixelsOf(std::as_const(*FImage)), FPalette);
}

void TBitmap::LoadFromFile(const String& FileName) {
    std::ifstream file(Utf8Path(FileName), std::ios::binary);
    if (!file)
        throw EFOpenError(Format("Cannot open file %s", FileName.c_str()));
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    if (file.bad())
        throw EFOpenError(Format("Cannot open file %s", FileName.c_str()));
    LoadFromBytes(bytes);
}

void TBitmap::SaveToFile(const String& FileName) const {
    // Encoded before the file is opened, so a bitmap that cannot be stored throws without
    // truncating an existing file.
    const std::vector<std::uint8_t> bytes = SaveToBytes();
    std::ofstream file(Utf8Path(FileName), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches a write that fails only then.
    file.close();
    if (!file)
        throw Exception(Format("Cannot create file %s", FileName.c_str()));
}
