// Bitmaps: size, pixels, change events and the 8-bit BMP file form, well-formed or not.
#include "vcl/Graphics.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Red is in the lowest byte: blue 0x80, green 0x40, red 0xFF.
constexpr TColor Pink = 0x8040FF;
constexpr TColor Teal = 0x808000;

// A 5 x 3 image (rows padded to 8 bytes) over a four-colour palette.
void MakeSample(TBitmap& Bitmap) {
    Bitmap.SetSize(5, 3);
    Bitmap.SetPalette({clBlack, Pink, Teal, clWhite});
    // With P, T and K for Pink, Teal and black, the rows are PKKPK, KTPKK and KPTKP. All three
    // differ, so a wrong row order shows up.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            Bitmap.Canvas()->SetPixels(x, y, (x + y) % 3 == 0 ? Pink : (x == y ? Teal : clBlack));
}

void ExpectSamePixels(const TBitmap& Expected, const TBitmap& Actual) {
    // The sizes are asserted first, so that a mismatch returns before any pixel outside the actual
    // image is read.
    ASSERT_EQ(Actual.Width(), Expected.Width());
    ASSERT_EQ(Actual.Height(), Expected.Height());
    for (int y = 0; y < Expected.Height(); ++y)
        for (int x = 0; x < Expected.Width(); ++x)
            EXPECT_EQ(Actual.Canvas()->Pixels(x, y), Expected.Canvas()->Pixels(x, y))
                << x << ", " << y;
}

// Writes the lowest byte first, as BMP headers need: -3 becomes FD FF FF FF.
void PutU32(Bytes& File, std::size_t At, std::uint32_t Value) {
    for (int i = 0; i < 4; ++i)
        File[At + i] = static_cast<std::uint8_t>(Value >> (8 * i));
}

TEST(Bitmap, StoredFileReadsBackToTheSamePixelsAndBytes) {
    TBitmap sample;
    MakeSample(sample);
    const Bytes file = sample.SaveToBytes();
    // 54 bytes of headers, 4 palette entries of 4 bytes and 3 rows of 8 make 94 bytes; pixels
    // start at offset 70.
    ASSERT_EQ(file.size(), 54u + 16 + 3 * 8);
    const Bytes pink = {0x80, 0x40, 0xFF, 0}; // palette entries are blue, green, red, 0
    // Entry 1 starts at 54 + 4 = 58.
    EXPECT_EQ(Bytes(file.begin() + 58, file.begin() + 62), pink);
    EXPECT_EQ(file[54 + 16 + 2 * 8], 1); // the top row is stored last: (0, 0) is Pink

    TBitmap read;
    read.LoadFromBytes(file);
    ExpectSamePixels(sample, read);
    EXPECT_EQ(read.Palette(), sample.Palette());
    EXPECT_EQ(read.SaveToBytes(), file);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const String name = folder.filePath("sample.bmp").toStdString();
    sample.SaveToFile(name);
    TBitmap fromFile;
    fromFile.LoadFromFile(name);
    EXPECT_EQ(fromFile.SaveToBytes(), file);
}

TEST(Bitmap, TopDownFileAndFullPaletteWithoutCountAreRead) {
    TBitmap sample;
    MakeSample(sample);
    Bytes file = sample.SaveToBytes();
    Bytes topDown = file;
    // Offset 22 holds the height, and a negative one says that the top row comes first.
    PutU32(topDown, 22, static_cast<std::uint32_t>(-3));
    // Reverses the rows to match the new sign: row 0 comes from offset 70 + 16 = 86, where the
    // bottom-up file keeps the top row.
    for (int row = 0; row < 3; ++row)
        std::copy_n(file.begin() + 70 + (2 - row) * 8, 8, topDown.begin() + 70 + row * 8);
    TBitmap read;
    read.LoadFromBytes(topDown);
    ExpectSamePixels(sample, read);

    TBitmap full;
    full.SetSize(2, 1);
    full.SetPalette(std::vector<TColor>(256, Teal));
    Bytes noCount = full.SaveToBytes();
    PutU32(noCount, 46, 0); // 0 entries used stands for all 256
    // The target still has the four-colour palette of the previous load, so a size of 256 can only
    // come from this file.
    read.LoadFromBytes(noCount);
    EXPECT_EQ(read.Palette().size(), 256u);
}

TEST(Bitmap, EveryShortenedFileFailsAndKeepsTheImage) {
    TBitmap sample;
    MakeSample(sample);
    const Bytes file = sample.SaveToBytes();
    TBitmap target;
    MakeSample(target);
    int changes = 0;
    // Attached after the sample is drawn, so the count covers the failed loads alone.
    target.OnChange = [&](TObject*) { ++changes; };
    // Tries the 94 lengths from 0 to 93, cutting inside the headers, the palette and the pixels in
    // turn.
    for (std::size_t size = 0; size < file.size(); ++size)
        EXPECT_THROW(target.LoadFromBytes(Bytes(file.begin(), file.begin() + size)),
                     EInvalidGraphic)
            << size;
    EXPECT_EQ(changes, 0);
    ExpectSamePixels(sample, target);
}

// One way to spoil a valid file; the label also becomes part of the test's name.
struct DamageRow {
    const char* what;
    std::function<void(Bytes&)> damage;
};

class DamagedFile : public testing::TestWithParam<DamageRow> {};

// Only the row's damage separates the file from one that loads, so the rejection is owed to that
// field. The target starts empty and must stay so.
TEST_P(DamagedFile, IsRejected) {
    TBitmap sample;
    MakeSample(sample);
    Bytes file = sample.SaveToBytes();
    GetParam().damage(file);
    TBitmap target;
    EXPECT_THROW(target.LoadFromBytes(file), EInvalidGraphic);
    EXPECT_TRUE(target.Empty());
}

// Some rows depend on the sample's layout. Five palette entries would end at 54 + 20 = 74, past
// the pixels' start at 70. Pixels moved to 80 would need 80 + 24 = 104 bytes of a 94-byte file.
// Index 4 is one past the last of four entries.
INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedFile,
    testing::Values(DamageRow{"signature", [](Bytes& F) { F[0] = 'X'; }},
                    DamageRow{"core header", [](Bytes& F) { PutU32(F, 14, 12); }},
                    DamageRow{"zero width", [](Bytes& F) { PutU32(F, 18, 0); }},
                    DamageRow{"negative width", [](Bytes& F) { PutU32(F, 18, 0xFFFFFFFB); }},
                    DamageRow{"zero height", [](Bytes& F) { PutU32(F, 22, 0); }},
                    DamageRow{"huge size", [](Bytes& F) { PutU32(F, 18, 0x7FFFFFFF); }},
                    DamageRow{"planes", [](Bytes& F) { F[26] = 2; }},
                    DamageRow{"24 bits", [](Bytes& F) { F[28] = 24; }},
                    DamageRow{"compressed", [](Bytes& F) { PutU32(F, 30, 1); }},
                    DamageRow{"palette too big", [](Bytes& F) { PutU32(F, 46, 257); }},
                    DamageRow{"palette over pixels", [](Bytes& F) { PutU32(F, 46, 5); }},
                    DamageRow{"pixels beyond the end", [](Bytes& F) { PutU32(F, 10, 80); }},
                    DamageRow{"index beyond palette", [](Bytes& F) { F[70] = 4; }}),
    [](const testing::TestParamInfo<DamageRow>& Info) {
        String name = Info.param.what;
        // GoogleTest does not accept blanks in parameter names, so "core header" becomes
        // "core_header".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(Bitmap, StoredLayoutDataIsCountThenFile) {
    TBitmap sample;
    MakeSample(sample);
    const Bytes file = sample.SaveToBytes();
    Bytes data(4 + file.size());
    // The count takes four bytes, lowest first; 94 fits in the first and the others stay zero.
    data[0] = static_cast<std::uint8_t>(file.size());
    std::copy(file.begin(), file.end(), data.begin() + 4);

    TBitmap read;
    read.ReadData(data);
    ExpectSamePixels(sample, read);
    // One byte more than the count announces must fail, just as data too short to hold the count
    // does.
    data.push_back(0);
    EXPECT_THROW(read.ReadData(data), EInvalidGraphic);
    EXPECT_THROW(read.ReadData({1, 0}), EInvalidGraphic);
    // A count of zero is valid and clears the image loaded above.
    read.ReadData({0, 0, 0, 0});
    EXPECT_TRUE(read.Empty());
}

TEST(Bitmap, CannotStoreWhatHasNoFileForm) {
    TBitmap bitmap;
    EXPECT_THROW(bitmap.SaveToBytes(), EInvalidGraphic); // empty
    bitmap.SetSize(2, 2);
    EXPECT_THROW(bitmap.SaveToBytes(), EInvalidGraphic); // no palette
    EXPECT_THROW(bitmap.SetPalette(std::vector<TColor>(257)), EInvalidGraphic);
    EXPECT_THROW(bitmap.LoadFromFile("/nonexistent/strip.bmp"), EFOpenError);
    // With a palette the bitmap has a file form, so the next failure comes from the path.
    bitmap.SetPalette({clBlack});
    EXPECT_THROW(bitmap.SaveToFile("/nonexistent/strip.bmp"), Exception);
}

TEST(Bitmap, ColoursOutsideThePaletteTakeTheNearestEntry) {
    TBitmap bitmap;
    bitmap.SetSize(2, 1);
    bitmap.SetPalette({clBlack, Pink, Pink, Teal});
    // Differs from Pink by 0x10 in blue and 0x0F in red, far less than from black or Teal. Entries
    // 1 and 2 are both Pink, so the lower index is expected.
    bitmap.Canvas()->SetPixels(0, 0, 0x7040F0);
    bitmap.Canvas()->SetPixels(1, 0, Pink);
    const Bytes file = bitmap.SaveToBytes();
    EXPECT_EQ(file[70], 1);
    EXPECT_EQ(file[71], 1); // the first of equal entries
}

TEST(Bitmap, ChangesFireOnChangeAndResizingKeepsPixels) {
    TBitmap bitmap;
    int changes = 0;
    bitmap.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &bitmap);
        ++changes;
    };
    bitmap.SetSize(2, 2);
    bitmap.Canvas()->SetPixels(1, 1, Pink);
    bitmap.SetWidth(3);
    // One event each for the size, the pixel and the width.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), Pink);
    // The column gained by widening is filled with white.
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 1), clWhite);

    TBitmap sample;
    MakeSample(sample);
    bitmap.Assign(sample);
    // Assigning replaces size, palette and pixels, yet counts as a single change; so does the load
    // below.
    EXPECT_EQ(changes, 4);
    ExpectSamePixels(sample, bitmap);
    bitmap.LoadFromBytes(sample.SaveToBytes());
    EXPECT_EQ(changes, 5);
    bitmap.SetHeight(0);
    EXPECT_TRUE(bitmap.Empty());
}

TEST(Bitmap, TransparentColorIsTheBottomLeftPixelPaletteRelative) {
    TBitmap bitmap;
    // An empty bitmap has no pixel to take, so the flag stands alone.
    EXPECT_EQ(bitmap.TransparentColor(), PaletteRelative);
    MakeSample(bitmap);
    // (0, 2) is the bottom left of three rows and was black, so Teal shows that this very pixel is
    // read.
    bitmap.Canvas()->SetPixels(0, 2, Teal);
    EXPECT_EQ(bitmap.TransparentColor(), PaletteRelative | Teal);
}

} // namespace
