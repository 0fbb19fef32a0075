// The palette entry that a pixel is stored as. Private to the layer's sources.
#pragma once

#include "vcl/Graphics.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Maps pixel words (PixelSurface.h) to indices into a palette of 1 to 256 colours: the first
// entry of the pixel's colour, or else the entry nearest to it by squared distance in RGB.
class TPaletteIndex {
public:
    explicit TPaletteIndex(const std::vector<TColor>& Palette);

    std::uint8_t IndexOf(std::uint32_t Pixel);

private:
    std::uint8_t Nearest(std::uint32_t Rgb) const;

    std::vector<std::uint32_t> FEntries; // 0x00RRGGBB
    std::unordered_map<std::uint32_t, std::uint8_t> FKnown;
};
