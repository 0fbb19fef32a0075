// The Windows BMP file form of a bitmap: 8 bits per pixel, uncompressed, with a palette.
// Private to the layer's sources; both backends read and write bitmaps with it.
#pragma once

#include "PixelSurface.h"

#include <cstdint>
#include <vector>

struct TBmpImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels; // rows top-down, words as PixelSurface.h has them
    std::vector<TColor> Palette;

    TPixelView View() const { return {Pixels.data(), Width, Height, Width}; }
};

// Reads a BITMAPINFOHEADER (or later) file with 8 bits per pixel and no compression; raises
// EInvalidGraphic "Bitmap image is not valid" for anything else or for a short file.
TBmpImage DecodeBmp(const std::vector<std::uint8_t>& Bytes);

// Writes Pixels bottom row first with one index per pixel into Palette (1 to 256 entries): the
// entry of the same colour, or else the nearest one.
std::vector<std::uint8_t> EncodeBmp(const TPixelView& Pixels, const std::vector<TColor>& Palette);
