#include "DfmData.h"

namespace glyphs {

namespace {

constexpr std::size_t BytesPerLine = 32;

} // namespace

std::vector<std::uint8_t> BitmapData(const std::vector<std::uint8_t>& File) {
    const auto count = static_cast<std::uint32_t>(File.size());
    std::vector<std::uint8_t> data;
    for (int shift = 0; shift < 32; shift += 8)
        data.push_back(static_cast<std::uint8_t>(count >> shift));
    data.insert(data.end(), File.begin(), File.end());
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
