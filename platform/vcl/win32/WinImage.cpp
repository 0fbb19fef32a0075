/*
 * Keeps a 32-bit bitmap selected into a memory device context of its own, so that GDI and direct
 * access through FBits reach the same pixels. If either cannot be made, the constructor releases
 * the other and the image is empty, 0 by 0. Copies have pixels of their own.
 */
#include "WinImage.h"

#include "PixelDrawing.h"

#include <utility>

TWinImage::TWinImage(int Width, int Height) {
    if (Width <= 0 || Height <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = -Height; // top row first, as the layer's pixel arrays are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    FBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    FContext = FBitmap ? CreateCompatibleDC(nullptr) : nullptr;
    if (!FContext) {
        Release();
        return;
    }
    FFormerBitmap = SelectObject(FContext, FBitmap);
    FBits = static_cast<std::uint32_t*>(bits);
    FWidth = Width;
    FHeight = Height;
}

TWinImage::TWinImage(const TWinImage& Other) : TWinImage(Other.FWidth, Other.FHeight) {
    // Taken from this image's size, so it is empty when the bitmap could not be made.
    const TRect all{0, 0, FWidth, FHeight};
    CopyPixels(Pixels(), all, Other.Pixels(), all);
}

TWinImage& TWinImage::operator=(const TWinImage& Other) {
    if (this != &Other) {
        // The copy is made in full before the swap; the former handles then go with it.
        TWinImage copy(Other);
        Swap(copy);
    }
    return *this;
}

TWinImage::~TWinImage() {
    Release();
}

void TWinImage::Release() {
    if (FContext) {
        // A bitmap cannot be deleted while selected into a context, so the former one is put back
        // first.
        SelectObject(FContext, FFormerBitmap);
        DeleteDC(FContext);
    }
    if (FBitmap)
        DeleteObject(FBitmap);
    FContext = nullptr;
    FBitmap = nullptr;
    FBits = nullptr;
    FWidth = FHeight = 0;
}

void TWinImage::Swap(TWinImage& Other) noexcept {
    std::swap(FBitmap, Other.FBitmap);
    std::swap(FContext, Other.FContext);
    std::swap(FFormerBitmap, Other.FFormerBitmap);
    std::swap(FBits, Other.FBits);
    std::swap(FWidth, Other.FWidth);
    std::swap(FHeight, Other.FHeight);
}
