// A bitmap as the stored layout's text form holds it: the Data of a bitmap property.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyphs {

// The property's bytes for a BMP file: its byte count, 4 bytes little-endian, then the file.
std::vector<std::uint8_t> BitmapData(const std::vector<std::uint8_t>& File);

// Bytes in the text form's binary syntax: "{" on a line of its own, then lines of 64 upper-case
// hex digits (the last one shorter when needed), "}" right after the last digit.
std::string TextFormBinary(const std::vector<std::uint8_t>& Bytes);

} // namespace glyphs
