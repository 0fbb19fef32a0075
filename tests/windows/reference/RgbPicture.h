// A picture as a 24-bit BMP file, for the panels' reference pictures: any number of colours, read
// and written here so that the comparison does not lean on the layer's own 8-bit BMP code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels; // rows top-down, 0x00RRGGBB

    std::uint32_t At(int X, int Y) const { return Pixels[static_cast<std::size_t>(Y) * Width + X]; }
};

// False when the file cannot be written.
bool WriteRgbPicture(const std::string& FileName, const RgbPicture& Picture);
// An empty picture when the file cannot be read or is no 24-bit bottom-up BMP file.
RgbPicture ReadRgbPicture(const std::string& FileName);
