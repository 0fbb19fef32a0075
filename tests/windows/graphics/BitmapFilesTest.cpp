// The Win32 bitmap reads and writes the BMP files the Linux build does: the committed strip byte
// for byte (loaded, and drawn anew on this canvas), top-down files, nearest palette entries,
// refused files, the stored layout's form, and files named in UTF-8.
#include "GlyphStrip.h"
#include "WinText.h"
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

#include "WinApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::vector<std::uint8_t> FileBytes(const char* FileName) {
    // In UTF-8: a narrow name opens in Windows' ANSI code page.
    std::ifstream file(std::filesystem::path(reinterpret_cast<const char8_t*>(FileName)),
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(BitmapFiles, TheCommittedStripComesBackByteForByte) {
    const std::vector<std::uint8_t> committed = FileBytes(BA_STRIP_FILE);
    // 1078 is 14 bytes of file header, 40 of info header and 256 palette entries of 4 bytes, so a
    // larger file has pixel data too. The assertion stops the test before an empty or cut file is
    // loaded.
    ASSERT_GT(committed.size(), 1078u);
    TBitmap strip;
    strip.LoadFromBytes(committed);
    EXPECT_EQ(strip.Width(), 418);
    EXPECT_EQ(strip.Height(), 53);
    EXPECT_EQ(strip.Palette().size(), 256u);
    EXPECT_EQ(strip.SaveToBytes(), committed);
}

// The strip's drawing uses fills, lines and pixels of many colours: drawn here, it must be the
// committed file that the Linux build drew.
TEST(BitmapFiles, TheStripDrawnOnThisCanvasIsTheCommittedFile) {
    TBitmap strip;
    glyphs::DrawStrip(strip);
    EXPECT_EQ(strip.SaveToBytes(), FileBytes(BA_STRIP_FILE));
}

// A 3 x 2 image, its rows swapped and its height negated: the same image stored top-down.
TEST(BitmapFiles, ATopDownFileReadsAsTheBottomUpOne) {
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    bitmap.SetPalette({clBlack, clWhite, clRed, clGreen});
    bitmap.Canvas()->SetPixels(0, 0, clRed);
    bitmap.Canvas()->SetPixels(2, 1, clGreen);
    std::vector<std::uint8_t> bytes = bitmap.SaveToBytes();
    const std::size_t pixels = bytes.size() - 2 * 4; // two rows of 3 indices padded to 4
    // A BMP with a positive height stores its bottom row first, so the green row precedes the red
    // one until this swap. Padding moves along with the indices.
    std::swap_ranges(bytes.begin() + pixels, bytes.begin() + pixels + 4,
                     bytes.begin() + pixels + 4);
    const std::int32_t height = -2;
    // The height sits at offset 22: 14 bytes of file header, then 4 of header size and 4 of width.
    // Changing only the height or only the rows would turn the image upside down.
    std::memcpy(bytes.data() + 22, &height, 4);
    TBitmap topDown;
    topDown.LoadFromBytes(bytes);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(topDown.Canvas()->Pixels(x, y), bitmap.Canvas()->Pixels(x, y)) << x << y;
}

struct NearestRow {
    TColor drawn;
    TColor stored;
};

// TColor keeps red in its low byte, so 0x0000F0 is almost pure red. In squared channel distance
// 0x808080 is 2 x 128² = 32768 from clGreen (0x008000), 49152 from black and 48387 from white,
// while 0xA0A0A0 is nearest white.
TEST(BitmapFiles, APixelIsStoredAsItsNearestPaletteEntry) {
    const NearestRow rows[] = {
        {0x0000F0, clRed},   {0x202020, clBlack}, {0xE0E0E0, clWhite},
        {0x00A000, clGreen}, {0x808080, clGreen}, // mid grey is nearer green than black or white
        {0xA0A0A0, clWhite},
    };
    TBitmap bitmap;
    bitmap.SetSize(static_cast<int>(std::size(rows)), 1);
    bitmap.SetPalette({clWhite, clBlack, clRed, clGreen});
    for (int x = 0; x < static_cast<int>(std::size(rows)); ++x)
        bitmap.Canvas()->SetPixels(x, 0, rows[x].drawn);
    TBitmap stored;
    // Reading the saved bytes back shows the index the file really holds, whatever the drawing
    // bitmap answers for the pixel.
    stored.LoadFromBytes(bitmap.SaveToBytes());
    for (int x = 0; x < static_cast<int>(std::size(rows)); ++x)
        EXPECT_EQ(stored.Canvas()->Pixels(x, 0), rows[x].stored) << std::hex << rows[x].drawn;
}

TEST(BitmapFiles, AFileThatIsNoPalettedBitmapIsRefusedAndTheImageKept) {
    TBitmap good;
    good.SetSize(2, 2);
    good.SetPalette({clBlack, clWhite});
    const std::vector<std::uint8_t> valid = good.SaveToBytes();
    // Each call starts from a new copy of the valid file, so an entry below is wrong in one byte
    // only and its refusal has one cause.
    const auto changed = [&](std::size_t At, std::uint8_t Value) {
        std::vector<std::uint8_t> bytes = valid;
        bytes[At] = Value;
        return bytes;
    };
    // The pixel data is two rows of 2 indices padded to 4, so size - 8 is the first index of the
    // first stored row; 7 is too high for the two palette colours.
    const std::vector<std::uint8_t> refused[] = {
        {},
        std::vector<std::uint8_t>(valid.begin(), valid.end() - 1), // short of pixels
        changed(0, 'X'),                                           // no BMP signature
        changed(28, 24),                                           // 24 bits a pixel
        changed(30, 1),                                            // compressed
        changed(valid.size() - 8, 7),                              // an index past the palette
    };
    // 5 x 3 differs from the 2 x 2 of the files, so a load that resized before it failed would be
    // noticed. The same bitmap takes every refused file in turn.
    TBitmap bitmap;
    bitmap.SetSize(5, 3);
    for (const std::vector<std::uint8_t>& bytes : refused) {
        EXPECT_THROW(bitmap.LoadFromBytes(bytes), EInvalidGraphic);
        EXPECT_EQ(bitmap.Width(), 5);
        EXPECT_EQ(bitmap.Height(), 3);
    }
    // Saving is refused as well when there is a size but no palette, and when there is no image at
    // all.
    good.SetPalette({});
    EXPECT_THROW(good.SaveToBytes(), EInvalidGraphic);
    EXPECT_THROW(TBitmap().SaveToBytes(), EInvalidGraphic);
}

TEST(BitmapFiles, StoredDataIsACountedFileOrNothing) {
    TBitmap good;
    good.SetSize(3, 1);
    good.SetPalette({clRed});
    const std::vector<std::uint8_t> file = good.SaveToBytes();
    const auto count = static_cast<std::uint32_t>(file.size());
    std::vector<std::uint8_t> data(4 + file.size());
    // The count goes in front, lowest byte first: a size of 300 (0x012C) would become 2C 01 00 00.
    for (std::size_t i = 0; i < 4; ++i)
        data[i] = static_cast<std::uint8_t>(count >> (8 * i));
    std::copy(file.begin(), file.end(), data.begin() + 4);
    TBitmap bitmap;
    int changes = 0;
    bitmap.OnChange = [&](TObject*) { ++changes; };
    bitmap.ReadData(data);
    EXPECT_EQ(bitmap.Width(), 3);
    // Nothing was drawn on the image, but its palette holds only red, so its white pixels were
    // stored as red.
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 0), clRed);
    // The count now promises one byte more than follows.
    data.pop_back();
    EXPECT_THROW(bitmap.ReadData(data), EInvalidGraphic);
    bitmap.ReadData({0, 0, 0, 0});
    EXPECT_TRUE(bitmap.Empty());
    // The good read and the clearing by a zero count are one change each; the refused read reports
    // none.
    EXPECT_EQ(changes, 2);
}

TEST(BitmapFiles, FilesNamedInUtf8AreWrittenAndRead) {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // The temp path ends in a backslash, so the name is appended directly. A hex escape runs on
    // while hex digits follow; here each one is ended by another escape, a 't', a '-' or a '.'.
    const String name = FromWide(temp) + "ba-graphics-\xC3\xA9t\xC3\xA9-\xE2\x82\xAC.bmp";
    TBitmap bitmap;
    bitmap.SetSize(4, 2);
    bitmap.SetPalette({clWhite, 0xFF0000});
    bitmap.Canvas()->SetPixels(3, 1, 0xFF0000);
    bitmap.SaveToFile(name);
    // The wide API looks for the real Unicode name. A save and load that garbled the name in the
    // same way would still agree with each other, but not with this.
    EXPECT_NE(GetFileAttributesW(ToWide(name).c_str()), INVALID_FILE_ATTRIBUTES);
    TBitmap loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.Canvas()->Pixels(3, 1), 0xFF0000);
    EXPECT_EQ(loaded.Canvas()->Pixels(0, 0), clWhite);
    // Deleting cleans up and also sets up the next check: opening a missing file throws and leaves
    // the loaded image as it was.
    DeleteFileW(ToWide(name).c_str());
    EXPECT_THROW(loaded.LoadFromFile(name), EFOpenError);
    EXPECT_EQ(loaded.Width(), 4);
}

TEST(BitmapFiles, ResizingKeepsThePixelsInsideAndFillsNewOnesWhite) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.Canvas()->FillRect(Rect(0, 0, 2, 2));
    // One column is gained and one row lost: (1, 0) lies in both sizes and stays red, (2, 0) is
    // new.
    bitmap.SetSize(3, 1);
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), clRed);
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 0), clWhite);
    // A height of 0 is enough to make the bitmap empty, though its width was 3. TransparentColor
    // then still answers instead of throwing.
    bitmap.SetHeight(0);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.TransparentColor(), PaletteRelative | clBlack);
}

} // namespace
