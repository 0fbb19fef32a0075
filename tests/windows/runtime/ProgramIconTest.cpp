// The program's icon as Windows gets it from the decoded XPM pixels: the colours as they are, and
// the transparent pixels transparent in the icon's mask as well as in its alpha.
#include "ProgramIcon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint32_t> ColourBits(HBITMAP Bitmap, int Width, int Height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = -Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(Width * Height));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, Bitmap, 0, static_cast<UINT>(Height), bits.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bits;
}

TEST(ProgramIconTest, KeepsThePixelsAndMasksTheTransparentOnes) {
    constexpr int Size = 16;
    std::vector<std::uint32_t> pixels(Size * Size, 0xFF00A600u);
    pixels[0] = 0;                  // transparent, top left
    pixels[Size + 3] = 0xFFFF0000u; // red, second row
    HICON icon = IconOfPixels(Size, Size, pixels.data());
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    EXPECT_EQ(ColourBits(info.hbmColor, Size, Size), pixels);
    const std::vector<std::uint32_t> mask = ColourBits(info.hbmMask, Size, Size);
    EXPECT_EQ(mask[0] & 0xFFFFFF, 0xFFFFFFu) << "transparent";
    EXPECT_EQ(mask[1] & 0xFFFFFF, 0u) << "opaque";
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

} // namespace
