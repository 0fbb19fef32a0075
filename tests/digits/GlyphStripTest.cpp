// The committed glyph strip: its stored form, its cells, and that ba-drawstrip reproduces it.
#include "GlyphSegments.h"
#include "TestPaths.h"

#include "vcl/Graphics.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The headers take 14 + 40 bytes and the palette 256 x 4, which makes 1078.
constexpr std::size_t PixelOffset = 1078;
// BMP rows are padded to a multiple of four bytes, so 418 pixels of one byte each take 420.
constexpr std::size_t RowBytes = 420;
constexpr TColor Unlit = 0x005A00;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty result, not
// an error.
Bytes ReadBytes(const std::string& FileName) {
    std::ifstream file(FileName, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Lowest byte first, as BMP stores numbers: 2A 5B 00 00 reads as 23338. At + 3 must lie within the
// data, so callers check the size beforehand. The top byte is widened first so that its shift is
// done unsigned.
std::uint32_t U32(const Bytes& File, std::size_t At) {
    return File[At] | (File[At + 1] << 8) | (File[At + 2] << 16) |
           (static_cast<std::uint32_t>(File[At + 3]) << 24);
}

std::uint32_t U16(const Bytes& File, std::size_t At) {
    return File[At] | (File[At + 1] << 8);
}

// Runs a shell command and gives what it printed, or fails the test when it does not succeed.
std::string RunCommand(const std::string& Command) {
    FILE* pipe = popen(Command.c_str(), "r");
    // ADD_FAILURE records the failure but does not leave the function, so the steps below test the
    // pipe again and the result is an empty string.
    if (!pipe)
        ADD_FAILURE() << "cannot run " << Command;
    std::string out;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pipe) {
        // pclose waits for the command and gives its exit status; anything but 0 fails the test.
        EXPECT_EQ(pclose(pipe), 0) << Command;
    }
    return out;
}

// Keeps the shell from splitting a path at its spaces.
std::string Quoted(const std::string& Path) {
    return "'" + Path + "'";
}

QRgb AsQRgb(TColor Color) {
    return qRgb(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

// A lit colour: a green tint whose red and blue parts are equal and below its green part.
bool IsLit(TColor Color) {
    const int red = Color & 0xFF, green = (Color >> 8) & 0xFF, blue = (Color >> 16) & 0xFF;
    // The unlit green has red and blue at 0 and would pass the first two conditions, so it is
    // ruled out by name. Black and white fail because their red is not below their green.
    return red == blue && red < green && Color != Unlit;
}

class Strip : public testing::Test {
protected:
    void SetUp() override { Image.LoadFromFile(CommittedStripFile); }

    TColor Pixel(int Cell, int X, int Y) const {
        // X is not held to one cell: with Cell 0 it can run over the whole width of the strip,
        // which the comparison with Qt's reader uses.
        return Image.Canvas()->Pixels(Cell * glyphs::CellWidth + X, Y);
    }

    // The segments that Cell draws lit, in letter order; fails on a segment that is neither
    // lit nor unlit all over.
    std::string LitSegments(int Cell) const {
        std::string lit;
        for (char segment : glyphs::Segments) {
            int litPixels = 0, unlit = 0, total = 0;
            for (int y = 0; y < glyphs::CellHeight; ++y)
                for (int x = 0; x < glyphs::CellWidth; ++x)
                    if (glyphs::SegmentCovers(segment, x, y)) {
                        ++total;
                        litPixels += IsLit(Pixel(Cell, x, y));
                        unlit += Pixel(Cell, x, y) == Unlit;
                    }
            // A segment drawn partly lit fails here, and is then left out of the result as well.
            EXPECT_TRUE(litPixels == total || unlit == total) << "cell " << Cell << " " << segment;
            if (litPixels == total)
                lit += segment;
        }
        return lit;
    }

    TBitmap Image;
};

TEST_F(Strip, StoredFormHasTheHeaderOfTheWindowsBmpFile) {
    const Bytes file = ReadBytes(CommittedStripFile);
    // Ends the test on a wrong size, so the offsets read below lie within the file. The size is
    // 1078 + 53 x 420 = 23338.
    ASSERT_EQ(file.size(), 23338u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // Offset 2 holds the file size, 10 the start of the pixels, 18 and 22 the width and height, 34
    // the bytes of pixel data (53 x 420 = 22260) and 46 the number of colours.
    const std::vector<std::pair<std::size_t, std::uint32_t>> words = {
        {2, 23338}, {6, 0},      {10, 1078}, {14, 40}, {18, 418}, {22, 53},
        {30, 0},    {34, 22260}, {38, 0},    {42, 0},  {46, 256}, {50, 256}};
    for (auto [at, value] : words)
        EXPECT_EQ(U32(file, at), value) << "offset " << at;
    EXPECT_EQ(U16(file, 26), 1u);
    EXPECT_EQ(U16(file, 28), 8u);
    for (std::size_t row = 0; row < 53; ++row) // row padding
        EXPECT_EQ(U16(file, PixelOffset + row * RowBytes + 418), 0u) << row;
}

TEST_F(Strip, PaletteHoldsBackgroundUnlitRisingTintsAndWhite) {
    const std::vector<TColor>& palette = Image.Palette();
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[0], clBlack);
    EXPECT_EQ(palette[1], Unlit);
    int minGreen = 255, maxGreen = 0;
    for (int i = 2; i <= 198; ++i) {
        EXPECT_TRUE(IsLit(palette[i])) << i;
        // The tints start at entry 2, so entry 3 is the first with a tint before it. Only red, and
        // with it blue, has to rise; green is checked by its range alone.
        if (i > 2) {
            EXPECT_GE(palette[i] & 0xFF, palette[i - 1] & 0xFF) << i;
        }
        minGreen = std::min(minGreen, (palette[i] >> 8) & 0xFF);
        maxGreen = std::max(maxGreen, (palette[i] >> 8) & 0xFF);
    }
    EXPECT_EQ(palette[2] & 0xFF, 0x31);
    EXPECT_EQ(palette[198] & 0xFF, 0xE7);
    EXPECT_EQ(minGreen, 0x84);
    EXPECT_EQ(maxGreen, 0xEF);
    for (int i = 199; i <= 255; ++i)
        EXPECT_EQ(palette[i], clWhite) << i;

    // The stored indexes are read from the file itself, because colours alone would not tell which
    // palette entry a pixel uses.
    const Bytes file = ReadBytes(CommittedStripFile);
    std::set<int> used;
    for (std::size_t row = 0; row < 53; ++row)
        for (std::size_t x = 0; x < 418; ++x)
            used.insert(file[PixelOffset + row * RowBytes + x]);
    // The set is sorted, so this is the highest index in use: none of the white entries from 199
    // on appears.
    EXPECT_LT(*used.rbegin(), 199);
    EXPECT_GE(used.size(), 120u);
    EXPECT_LE(used.size(), 170u);
}

TEST_F(Strip, SegmentsHaveTheirPixelCountsAndEverythingElseIsBackground) {
    ASSERT_EQ(Image.Width(), 418);
    ASSERT_EQ(Image.Height(), 53);
    const std::vector<std::pair<char, int>> counts = {
        {'a', 234}, {'b', 170}, {'c', 170}, {'d', 234}, {'e', 170}, {'f', 170}, {'g', 194}};
    for (auto [segment, count] : counts) {
        // Checks the segment shapes alone, without the image, so a wrong shape is told apart from
        // a wrong drawing.
        int covered = 0;
        for (int y = 0; y < glyphs::CellHeight; ++y)
            for (int x = 0; x < glyphs::CellWidth; ++x)
                covered += glyphs::SegmentCovers(segment, x, y);
        EXPECT_EQ(covered, count) << segment;
    }
    for (int cell = 0; cell < glyphs::CellCount; ++cell) {
        int segmentPixels = 0, background = 0;
        for (int y = 0; y < glyphs::CellHeight; ++y)
            for (int x = 0; x < glyphs::CellWidth; ++x) {
                // At most one segment may cover a pixel; otherwise the sum below would count it
                // twice.
                int owners = 0;
                for (char segment : glyphs::Segments)
                    owners += glyphs::SegmentCovers(segment, x, y);
                EXPECT_LE(owners, 1);
                segmentPixels += owners;
                background += Pixel(cell, x, y) == clBlack;
            }
        // The seven counts add up to 1342, and a cell has 38 x 53 = 2014 pixels, so 672 remain for
        // the background, whichever digit is shown.
        EXPECT_EQ(segmentPixels, 1342) << cell;
        EXPECT_EQ(background, 672) << cell;
    }
    // The bottom-left pixel gives the transparent colour, so it has to be background.
    EXPECT_EQ(Image.Canvas()->Pixels(0, 52), clBlack);
    EXPECT_EQ(Image.TransparentColor(), 0x02000000);
}

TEST_F(Strip, CellsLightTheSegmentsOfTheirDigits) {
    // One entry per cell, digits 0 to 9 in order; the last one is the blank cell, with no segment
    // lit.
    const char* lit[] = {"abcdef", "bc",  "abdeg",   "abcdg",  "bcfg", "acdfg",
                         "acdefg", "abc", "abcdefg", "abcdfg", ""};
    for (int cell = 0; cell < glyphs::CellCount; ++cell)
        EXPECT_EQ(LitSegments(cell), lit[cell]) << "cell " << cell;
}

TEST_F(Strip, AnotherDecoderReadsItAsAPaletteImage) {
    const std::string info =
        RunCommand("identify -format '%w x %h, %z bits, %r' " + Quoted(CommittedStripFile));
    // Searching from position 0 only makes this a test of how the output begins, so whatever
    // follows the class does not matter.
    EXPECT_EQ(info.rfind("418 x 53, 8 bits, PseudoClass", 0), 0u) << info;

    const QImage qt(CommittedStripFile);
    ASSERT_EQ(qt.format(), QImage::Format_Indexed8);
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x)
            ASSERT_EQ(qt.pixel(x, y), AsQRgb(Pixel(0, x, y))) << x << ", " << y;
}

// The file is drawn into a temporary folder, which goes away with its object, so the committed
// strip is not touched.
TEST_F(Strip, DrawStripReproducesTheCommittedFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string drawn = folder.filePath("digits.bmp").toStdString();
    RunCommand(Quoted(DrawStripProgram) + " " + Quoted(drawn));
    EXPECT_EQ(ReadBytes(drawn), ReadBytes(CommittedStripFile));
}

TEST_F(Strip, DfmDataIsTheByteCountAndTheFileInTextFormHex) {
    const std::string text =
        RunCommand(Quoted(DrawStripProgram) + " --dfm-data " + Quoted(CommittedStripFile));
    // Must pass before the braces are looked at, since the positions below are counted back from
    // the end of the text.
    ASSERT_GE(text.size(), 4u);
    ASSERT_EQ(text.substr(0, 2), "{\n");
    ASSERT_EQ(text.substr(text.size() - 2), "}\n");
    std::istringstream lines(text.substr(2, text.size() - 4));
    Bytes data;
    for (std::string line; std::getline(lines, line);) {
        // The end is reached only by a last line without a line break, and that one may be
        // shorter. The other lines hold 64 digits, which are 32 bytes.
        if (!lines.eof()) {
            EXPECT_EQ(line.size(), 64u) << "line " << data.size() / 32;
        }
        for (std::size_t i = 0; i + 1 < line.size(); i += 2)
            data.push_back(static_cast<std::uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    }
    // The file size 23338 is 0x5B2A, written lowest byte first, and 42 4D is the "BM" that opens
    // the file.
    EXPECT_EQ(text.substr(2, 12), "2A5B0000424D");
    // Four bytes of count and the 23338 bytes of the file.
    ASSERT_EQ(data.size(), 23342u);
    EXPECT_EQ(U32(data, 0), 23338u);
    EXPECT_EQ(Bytes(data.begin() + 4, data.end()), ReadBytes(CommittedStripFile));

    TBitmap read;
    // ReadData gets the count along with the file, and what it read must save to the same bytes
    // again.
    read.ReadData(data);
    EXPECT_EQ(read.SaveToBytes(), ReadBytes(CommittedStripFile));
}

} // namespace
