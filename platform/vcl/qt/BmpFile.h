// The Windows BMP file form of a bitmap: 8 bits per pixel, uncompressed, with a palette.
// Private to the layer's sources.
#pragma once

#include "vcl/Graphics.h"

#include <QImage>

#include <cstdint>
#include <vector>

struct TBmpImage {
    QImage Pixels; // RGB32
    std::vector<TColor> Palette;
};

// Reads a BITMAPINFOHEADER (or later) file with 8 bits per pixel and no compression; raises
// EInvalidGraphic "Bitmap image is not valid" for anything else or for a short file.
TBmpImage DecodeBmp(const std::vector<std::uint8_t>& Bytes);

// Writes Pixels bottom row first with one index per pixel into Palette (1 to 256 entries): the
// entry of the same colour, or else the nearest one.
std::vector<std::uint8_t> EncodeBmp(const QImage& Pixels, const std::vector<TColor>& Palette);
