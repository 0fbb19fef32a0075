/*
 * Converts between uncompressed 8-bit palette BMP files and 32-bit pixels in memory. Decoding
 * checks the header, then the palette, then the extent of the pixel data, because each step relies
 * on sizes the one before has bounded; a failed check raises EInvalidGraphic. Encoding writes the
 * headers, the palette and the rows from the bottom up, finding each pixel's index through
 * TPaletteIndex. Both directions share the same row padding.
 */
#include "BmpFile.h"

#include "PaletteIndex.h"

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr int PaletteBitsPerPixel = 8;
// Keeps every size computation far from overflow; no real strip comes near it.
constexpr std::int64_t MaxSide = 1 << 15;

[[noreturn]] void RaiseInvalid() {
    throw EInvalidGraphic("Bitmap image is not valid");
}

// Reads little-endian without a bounds check: the caller makes sure that At + 3 lies inside Bytes.
// The top byte is widened first, since shifting it as an int could reach the sign bit.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& Bytes, std::size_t At) {
    return Bytes[At] | (Bytes[At + 1] << 8) | (Bytes[At + 2] << 16) |
           (static_cast<std::uint32_t>(Bytes[At + 3]) << 24);
}

std::uint16_t ReadU16(const std::vector<std::uint8_t>& Bytes, std::size_t At) {
    return static_cast<std::uint16_t>(Bytes[At] | (Bytes[At + 1] << 8));
}

void PutU32(std::vector<std::uint8_t>& Bytes, std::uint32_t Value) {
    for (int shift = 0; shift < 32; shift += 8)
        Bytes.push_back(static_cast<std::uint8_t>(Value >> shift));
}

void PutU16(std::vector<std::uint8_t>& Bytes, std::uint16_t Value) {
    Bytes.push_back(static_cast<std::uint8_t>(Value));
    Bytes.push_back(static_cast<std::uint8_t>(Value >> 8));
}

// Bytes of one stored row of 8-bit indices, padded to a multiple of 4.
std::int64_t RowStride(std::int64_t Width) {
    // A width of 5 gives (5 + 3) / 4 * 4 = 8, and a width of 8 stays 8.
    return (Width + 3) / 4 * 4;
}

struct TInfoHeader {
    std::uint32_t PixelOffset;
    std::uint32_t HeaderSize;
    std::int64_t Width;
    std::int64_t Height; // negative: the top row is stored first
    std::uint32_t PaletteSize;
};

TInfoHeader ReadInfoHeader(const std::vector<std::uint8_t>& Bytes) {
    // The 54 bytes required here cover every fixed offset read below, the last being 46 to 49.
    if (Bytes.size() < FileHeaderSize + InfoHeaderSize || Bytes[0] != 'B' || Bytes[1] != 'M')
        RaiseInvalid();
    TInfoHeader header;
    header.PixelOffset = ReadU32(Bytes, 10);
    header.HeaderSize = ReadU32(Bytes, 14);
    // Goes through int32_t so that a stored negative height keeps its sign once widened to 64
    // bits.
    header.Width = static_cast<std::int32_t>(ReadU32(Bytes, 18));
    header.Height = static_cast<std::int32_t>(ReadU32(Bytes, 22));
    const std::uint16_t planes = ReadU16(Bytes, 26);
    const std::uint16_t bitsPerPixel = ReadU16(Bytes, 28);
    const std::uint32_t compression = ReadU32(Bytes, 30);
    const std::uint32_t colorsUsed = ReadU32(Bytes, 46);
    // A count of 0 stands for the full 256 entries of an 8-bit palette.
    header.PaletteSize = colorsUsed == 0 ? 256 : colorsUsed;
    if (header.HeaderSize < InfoHeaderSize || planes != 1 || bitsPerPixel != PaletteBitsPerPixel ||
        compression != 0 || header.PaletteSize > 256)
        RaiseInvalid();
    // With both sides at most 32768, stride times rows stays within 2^30, and negating the height
    // cannot overflow.
    if (header.Width <= 0 || header.Width > MaxSide || header.Height == 0 ||
        header.Height > MaxSide || header.Height < -MaxSide)
        RaiseInvalid();
    return header;
}

std::vector<TColor> ReadPalette(const std::vector<std::uint8_t>& Bytes, const TInfoHeader& Header) {
    // Summed in 64 bits, so a huge HeaderSize cannot wrap round and pass the checks. With a
    // 40-byte header and 256 entries the palette runs from 54 to 1078.
    const std::uint64_t start = FileHeaderSize + std::uint64_t{Header.HeaderSize};
    const std::uint64_t end = start + 4ull * Header.PaletteSize;
    // The palette must end before the pixel data starts as well as inside the file.
    if (end > Header.PixelOffset || end > Bytes.size())
        RaiseInvalid();
    std::vector<TColor> palette;
    for (std::uint64_t at = start; at < end; at += 4) // blue, green, red, unused
        palette.push_back(Bytes[at + 2] | (Bytes[at + 1] << 8) | (Bytes[at] << 16));
    return palette;
}

} // namespace

TBmpImage DecodeBmp(const std::vector<std::uint8_t>& Bytes) {
    const TInfoHeader header = ReadInfoHeader(Bytes);
    TBmpImage image;
    image.Palette = ReadPalette(Bytes, header);
    const std::int64_t rows = header.Height < 0 ? -header.Height : header.Height;
    const std::int64_t stride = RowStride(header.Width);
    // Covers every row with its padding, so the loop below can read Bytes without further checks.
    if (std::uint64_t{header.PixelOffset} + static_cast<std::uint64_t>(stride * rows) >
        Bytes.size())
        RaiseInvalid();
    image.Width = static_cast<int>(header.Width);
    image.Height = static_cast<int>(rows);
    image.Pixels.resize(static_cast<std::size_t>(header.Width * rows));
    // Converted once for each palette entry rather than once for each pixel.
    std::vector<std::uint32_t> colors;
    for (TColor color : image.Palette)
        colors.push_back(ToPixel(color));
    for (std::int64_t stored = 0; stored < rows; ++stored) {
        // Rows in memory run from the top down. With 3 rows and a positive height, stored row 0
        // becomes y = 2; with a negative height it stays 0.
        const std::int64_t y = header.Height < 0 ? stored : rows - 1 - stored;
        const std::size_t at = header.PixelOffset + static_cast<std::size_t>(stored * stride);
        std::uint32_t* line = image.Pixels.data() + y * header.Width;
        for (std::int64_t x = 0; x < header.Width; ++x) {
            const std::uint8_t index = Bytes[at + static_cast<std::size_t>(x)];
            // A palette may hold fewer than 256 entries, so an index byte can point past its end.
            if (index >= colors.size())
                RaiseInvalid();
            line[x] = colors[index];
        }
    }
    return image;
}

std::vector<std::uint8_t> EncodeBmp(const TPixelView& Pixels, const std::vector<TColor>& Palette) {
    const auto paletteBytes = static_cast<std::uint32_t>(4 * Palette.size());
    const auto stride = static_cast<std::uint32_t>(RowStride(Pixels.Width));
    const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(Pixels.Height);
    // With 256 colours the pixels start at 14 + 40 + 1024 = 1078.
    const std::uint32_t pixelOffset = FileHeaderSize + InfoHeaderSize + paletteBytes;
    const auto colors = static_cast<std::uint32_t>(Palette.size());

    std::vector<std::uint8_t> bytes{'B', 'M'};
    // The file's total size, known before any row is written because all rows have the same
    // stride.
    PutU32(bytes, pixelOffset + pixelBytes);
    PutU32(bytes, 0); // two reserved words
    PutU32(bytes, pixelOffset);
    PutU32(bytes, InfoHeaderSize);
    PutU32(bytes, static_cast<std::uint32_t>(Pixels.Width));
    PutU32(bytes, static_cast<std::uint32_t>(Pixels.Height)); // positive: bottom row first
    PutU16(bytes, 1);                                         // planes
    PutU16(bytes, PaletteBitsPerPixel);
    PutU32(bytes, 0); // no compression
    PutU32(bytes, pixelBytes);
    PutU32(bytes, 0); // horizontal and vertical resolution
    PutU32(bytes, 0);
    PutU32(bytes, colors); // palette entries used and important
    PutU32(bytes, colors);
    for (TColor color : Palette) {
        const std::uint32_t rgb = ColorToRGB(color);
        // Blue, green, red and an unused zero, the order ReadPalette expects.
        bytes.insert(bytes.end(),
                     {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                      static_cast<std::uint8_t>(rgb), 0});
    }
    TPaletteIndex indices(Palette);
    // Starts at the last row to match the positive height in the header.
    for (int y = Pixels.Height - 1; y >= 0; --y) {
        const std::uint32_t* line = Pixels.Row(y);
        for (int x = 0; x < Pixels.Width; ++x)
            bytes.push_back(indices.IndexOf(line[x]));
        // Pads the row with zeros up to the stride: a width of 5 gets 3 more bytes.
        bytes.resize(bytes.size() + (stride - static_cast<std::uint32_t>(Pixels.Width)), 0);
    }
    return bytes;
}
