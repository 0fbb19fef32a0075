/*
 * Turns pixels drawn through Win32 into RgbPicture values and compares two such pictures for a
 * test. Both window captures go through ClientPicture, which brings the client area into a
 * TWinImage and hands its pixels to PictureOf. SamePixels then names a difference in size, or
 * counts the differing pixels and shows the first.
 */
#include "Pictures.h"

#include <cstdio>
#include <utility>

namespace {

// The mask keeps the text at six digits, which fit the buffer with their null: 0xFF0012AB gives
// "0012AB".
std::string Hex(std::uint32_t Pixel) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(Pixel & 0xFFFFFF));
    return text;
}

RgbPicture ClientPicture(HWND Window, bool Print) {
    RECT area{};
    GetClientRect(Window, &area);
    TWinImage image(area.right, area.bottom);
    if (image.IsNull())
        return {};
    if (Print) {
        PrintWindow(Window, image.Context(), PW_CLIENTONLY);
    } else {
        HDC screen = GetDC(Window);
        BitBlt(image.Context(), 0, 0, area.right, area.bottom, screen, 0, 0, SRCCOPY);
        ReleaseDC(Window, screen);
    }
    // GDI may batch its drawing, so it is flushed before the pixels are read straight from memory.
    GdiFlush();
    return PictureOf(std::as_const(image).Pixels());
}

} // namespace

RgbPicture PictureOf(const TPixelView& Pixels) {
    RgbPicture picture{Pixels.Width, Pixels.Height, {}};
    // The top byte is cleared so that pictures compare by colour alone.
    for (int y = 0; y < Pixels.Height; ++y)
        for (int x = 0; x < Pixels.Width; ++x)
            picture.Pixels.push_back(Pixels.Row(y)[x] & 0xFFFFFF);
    return picture;
}

RgbPicture ScreenPicture(HWND Window) {
    return ClientPicture(Window, false);
}

RgbPicture PrintedPicture(HWND Window) {
    return ClientPicture(Window, true);
}

testing::AssertionResult SamePixels(const RgbPicture& Expected, const RgbPicture& Actual) {
    // The loop below reads Actual within Expected's bounds, so the sizes must agree first.
    if (Expected.Width != Actual.Width || Expected.Height != Actual.Height)
        return testing::AssertionFailure()
               << "size " << Actual.Width << " x " << Actual.Height << " instead of "
               << Expected.Width << " x " << Expected.Height;
    int wrong = 0;
    int firstX = 0, firstY = 0;
    for (int y = 0; y < Expected.Height; ++y)
        for (int x = 0; x < Expected.Width; ++x)
            if (Expected.At(x, y) != Actual.At(x, y) && wrong++ == 0) {
                firstX = x;
                firstY = y;
            }
    if (wrong == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << wrong << " pixels differ, first at (" << firstX << ", "
                                       << firstY << "): " << Hex(Actual.At(firstX, firstY))
                                       << " instead of " << Hex(Expected.At(firstX, firstY));
}

// "out" and "a.bmp" give "out/a.bmp"; "out/" gives the same, and an empty folder leaves the bare
// name.
std::string InFolder(const std::string& Folder, const std::string& Name) {
    return Folder.empty() || Folder.back() == '/' || Folder.back() == '\\' ? Folder + Name
                                                                           : Folder + "/" + Name;
}
