/*
 * Turns an RgbPicture into a 24-bit BMP file and back. Both directions share the little-endian
 * byte helpers and the same padded row length, so a change to either must suit the writer and the
 * reader alike. The writer builds the whole file in memory before opening it; the reader loads it
 * whole and checks the headers before it touches a pixel.
 */
#include "RgbPicture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A file name in UTF-8 as a path: a narrow name opens in Windows' ANSI code page.
std::filesystem::path Utf8Path(const std::string& FileName) {
    return std::u8string(reinterpret_cast<const char8_t*>(FileName.data()), FileName.size());
}

constexpr std::uint32_t HeadersSize = 14 + 40;

// Appends the low Count bytes of Value, lowest first: 0xFF8000 with Count 3 gives 00 80 FF. Get
// reverses this.
void Put(std::vector<std::uint8_t>& Bytes, std::uint32_t Value, int Count) {
    for (int i = 0; i < Count; ++i)
        Bytes.push_back(static_cast<std::uint8_t>(Value >> (8 * i)));
}

std::uint32_t Get(const std::vector<std::uint8_t>& Bytes, std::size_t At, int Count) {
    std::uint32_t value = 0;
    for (int i = 0; i < Count; ++i)
        value |= static_cast<std::uint32_t>(Bytes[At + i]) << (8 * i);
    return value;
}

// BMP rows are padded to a multiple of four bytes: width 3 gives 9 + 3 = 12, width 2 gives 6 + 3 =
// 9, cut to 8.
std::size_t RowBytes(int Width) {
    return (static_cast<std::size_t>(Width) * 3 + 3) / 4 * 4;
}

} // namespace

bool WriteRgbPicture(const std::string& FileName, const RgbPicture& Picture) {
    const auto imageBytes = static_cast<std::uint32_t>(RowBytes(Picture.Width) * Picture.Height);
    std::vector<std::uint8_t> bytes{'B', 'M'};
    Put(bytes, HeadersSize + imageBytes, 4);
    Put(bytes, 0, 4);
    Put(bytes, HeadersSize, 4);
    Put(bytes, 40, 4);
    Put(bytes, static_cast<std::uint32_t>(Picture.Width), 4);
    Put(bytes, static_cast<std::uint32_t>(Picture.Height), 4);
    Put(bytes, 1, 2);
    Put(bytes, 24, 2);
    for (std::uint32_t field : {0u, imageBytes, 0u, 0u, 0u, 0u})
        Put(bytes, field, 4);
    // Rows are stored bottom first, as a positive height in the header means.
    for (int y = Picture.Height - 1; y >= 0; --y) {
        const std::size_t start = bytes.size();
        for (int x = 0; x < Picture.Width; ++x)
            Put(bytes, Picture.At(x, y), 3); // blue, green, red
        bytes.resize(start + RowBytes(Picture.Width), 0);
    }
    std::ofstream file(Utf8Path(FileName), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Flushed here so that a failed write, like a failed open, shows in the result.
    return static_cast<bool>(file.flush());
}

RgbPicture ReadRgbPicture(const std::string& FileName) {
    std::ifstream file(Utf8Path(FileName), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    // The size test comes first, since it keeps the header reads within the bytes; a file that did
    // not open yields none and ends here.
    if (bytes.size() < HeadersSize || bytes[0] != 'B' || bytes[1] != 'M' || Get(bytes, 28, 2) != 24)
        return {};
    RgbPicture picture;
    picture.Width = static_cast<int>(Get(bytes, 18, 4));
    picture.Height = static_cast<int>(Get(bytes, 22, 4));
    const std::size_t offset = Get(bytes, 10, 4);
    // A top-down BMP has a negative height and is turned away too.
    if (picture.Width <= 0 || picture.Height <= 0 ||
        offset + RowBytes(picture.Width) * picture.Height > bytes.size())
        return {};
    picture.Pixels.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
    for (int y = 0; y < picture.Height; ++y) {
        const std::size_t row = offset + RowBytes(picture.Width) * (picture.Height - 1 - y);
        for (int x = 0; x < picture.Width; ++x)
            picture.Pixels[static_cast<std::size_t>(y) * picture.Width + x] =
                Get(bytes, row + 3 * static_cast<std::size_t>(x), 3);
    }
    return picture;
}
