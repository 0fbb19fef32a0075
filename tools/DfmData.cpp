#include "DfmData.h"

#include <algorithm>

namespace glyphs {

namespace {

constexpr std::size_t BytesPerLine = 32;

} // namespace

std::vector<std::uint8_t> BitmapData(const std::vector<std::uint8_t>& File) {
    const auto count = static_cast<std::uint32_t>(File.size());
    // Sized once and filled in place: GCC 12 warns wrongly (stringop-overread) about an insert
    // after the pushes of the count.
    std::vector<std::uint8_t> data(4 + File.size());
    for (int shift = 0; shift < 32; shift += 8)
        data[static_cast<std::size_t>(shift / 8)] = static_cast<std::uint8_t>(count >> shift);
    std::copy(File.begin(), File.end(), data.begin() + 4);
    return data;
}

std::string TextFormBinary(const std::vector<std::uint8_t>& Bytes) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text = "{";
    for (std::size_t i = 0; i < Bytes.size(); ++i) {
        if (i % BytesPerLine == 0)
            text += '\n';
        text += Hex[Bytes[i] >> 4];
        text += Hex[Bytes[i] & 0xF];
    }
    return text + "}\n";
}

} // namespace glyphs
