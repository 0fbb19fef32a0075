// A bitmap's pixels in the Win32 backend (TNativeImage): a 32-bit top-down DIB section, its
// HBITMAP selected into a memory DC of its own, and the pointer to its pixels, which the layer's
// pixel rules (src/PixelDrawing.h) draw on directly.
#pragma once

#include "PixelSurface.h"
#include "WinApi.h"

class TWinImage {
public:
    // An empty image.
    TWinImage() = default;
    // An image of Width x Height black pixels; a null one (IsNull) when GDI cannot make it.
    TWinImage(int Width, int Height);
    // A copy of the pixels.
    TWinImage(const TWinImage& Other);
    TWinImage& operator=(const TWinImage& Other);
    ~TWinImage();

    bool IsNull() const { return !FBitmap; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    HBITMAP Bitmap() const { return FBitmap; }
    // A memory DC with the image selected, to blit from or into; GdiFlush before reading pixels
    // that GDI has drawn.
    HDC Context() const { return FContext; }
    TPixelSurface Pixels() { return {FBits, FWidth, FHeight, FWidth}; }
    TPixelView Pixels() const { return {FBits, FWidth, FHeight, FWidth}; }

private:
    void Release();
    void Swap(TWinImage& Other) noexcept;

    HBITMAP FBitmap = nullptr;
    HDC FContext = nullptr;
    HGDIOBJ FFormerBitmap = nullptr;
    std::uint32_t* FBits = nullptr;
    int FWidth = 0;
    int FHeight = 0;
};
