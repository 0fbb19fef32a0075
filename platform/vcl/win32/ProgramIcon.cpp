/*
 * Turns the XPM text held as a resource into an icon handle and keeps it for the process.
 * LoadProgramIcon finds and decodes the text, hands its pixels to IconOfPixels and stores the
 * result in a static that ProgramIcon merely reads, so loading has to come first. A failed load
 * leaves the static null, and the next call tries again.
 */
#include "ProgramIcon.h"

#include "XpmText.h"
#include "vcl/Resources.h"

#include <cstring>
#include <vector>

namespace {

HICON programIcon = nullptr;

// The icon's AND mask: a set bit where the pixel is transparent, rows padded to 16 bits.
std::vector<BYTE> MaskOf(int Width, int Height, const std::uint32_t* Argb) {
    // Bytes a row: a width of 16 gives 2, a width of 17 gives 4.
    const int stride = (Width + 15) / 16 * 2;
    std::vector<BYTE> mask(static_cast<std::size_t>(stride * Height), 0);
    // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in the row's second byte. A
    // partly transparent pixel keeps its bit clear and leaves the blending to the alpha channel.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if ((Argb[y * Width + x] >> 24) == 0)
                mask[static_cast<std::size_t>(y * stride + x / 8)] |=
                    static_cast<BYTE>(0x80 >> (x % 8));
    return mask;
}

} // namespace

HICON IconOfPixels(int Width, int Height, const std::uint32_t* Argb) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = Width;
    header.bV5Height = -Height; // rows from the top
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    // Rows of 32-bit pixels need no padding, so one copy fills the bitmap.
    std::memcpy(bits, Argb, static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
    const std::vector<BYTE> maskBits = MaskOf(Width, Height, Argb);
    HBITMAP mask = CreateBitmap(Width, Height, 1, 1, maskBits.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask;
    info.hbmColor = colour;
    // The icon gets copies of both bitmaps, so they are deleted here whether or not it was made.
    HICON icon = mask ? CreateIconIndirect(&info) : nullptr;
    if (mask)
        DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

HICON LoadProgramIcon() {
    if (programIcon)
        return programIcon;
    const std::optional<String> text = FindResource("MAINICON");
    const std::optional<TXpmPixels> pixels = text ? DecodeXpmPixels(*text) : std::nullopt;
    if (pixels)
        programIcon = IconOfPixels(pixels->Width, pixels->Height, pixels->Argb.data());
    return programIcon;
}

HICON ProgramIcon() {
    return programIcon;
}
