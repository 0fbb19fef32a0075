// A bitmap's pixels as both backends keep them: rows top-down, one 32-bit word a pixel holding
// 0xXXRRGGBB (Qt's RGB32 image, a top-down 32-bit DIB section's BGRX bytes). The top byte is
// ignored when read and written as 0xFF. Private to the layer's sources.
#pragma once

#include "vcl/Graphics.h"

#include <cstddef>
#include <cstdint>

template <class Word> struct TPixelArray {
    Word* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Stride = 0; // words from the start of one row to the next

    Word* Row(int Y) const { return Bits + Y * Stride; }
    bool Contains(int X, int Y) const { return X >= 0 && X < Width && Y >= 0 && Y < Height; }
};

using TPixelSurface = TPixelArray<std::uint32_t>;
using TPixelView = TPixelArray<const std::uint32_t>;

inline TPixelView ViewOf(const TPixelSurface& Surface) {
    return {Surface.Bits, Surface.Width, Surface.Height, Surface.Stride};
}

// The stored word of a colour (system colours resolved), and the plain colour of a stored word.
inline std::uint32_t ToPixel(TColor Color) {
    const std::uint32_t rgb = ColorToRGB(Color);
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

inline TColor FromPixel(std::uint32_t Pixel) {
    return static_cast<TColor>(((Pixel >> 16) & 0xFF) | (Pixel & 0xFF00) | ((Pixel & 0xFF) << 16));
}

// The native image's pixels; each backend defines these for its TNativeImage.
TPixelView PixelsOf(const TNativeImage& Image);
TPixelSurface PixelsOf(TNativeImage& Image);
