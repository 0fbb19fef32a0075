// The Qt-free decoding of XPM pixels, which the Windows build uses for the program's icon, against
// Qt's own XPM reader.
#include "XpmText.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// An XPM of one row with a pixel of each colour named, two characters a pixel.
String OneRowOf(const std::vector<String>& Colours) {
    // The header gives columns, rows, colours and characters a pixel, so the number of columns
    // equals the number of colours: two colours give "2 1 2 2".
    String text = "/* XPM */\nstatic const char *row[] = {\n\"" + std::to_string(Colours.size()) +
                  " 1 " + std::to_string(Colours.size()) + " 2\",\n";
    String row;
    for (std::size_t i = 0; i < Colours.size(); ++i) {
        // The second letter cycles through 26 and the first steps on after each cycle: index 0
        // gives "Aa", 27 gives "Bb". The 115 colours of the full list end at "Ek".
        const String key{static_cast<char>('A' + i / 26), static_cast<char>('a' + i % 26)};
        text += "\"" + key + " c " + Colours[i] + "\",\n";
        row += key;
    }
    return text + "\"" + row + "\"\n};\n";
}

std::vector<String> EveryColourNamed() {
    std::vector<String> colours = {"None", "black",   "white", "red",          "green",
                                   "blue", "Yellow",  "cyan",  "magenta",      "gray",
                                   "grey", "#00A600", "#fA0",  "#12345678ABCD"};
    // The spelling alternates, gray0, grey1, gray2, so both are tried with numbers.
    for (int percent = 0; percent <= 100; ++percent)
        colours.push_back((percent % 2 ? "grey" : "gray") + std::to_string(percent));
    return colours;
}

TEST(XpmTextTest, GivesThePixelsQtsReaderGives) {
    const String text = OneRowOf(EveryColourNamed());
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(QByteArray::fromStdString(text), "XPM"));
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    const std::optional<TXpmPixels> decoded = DecodeXpmPixels(text);
    ASSERT_TRUE(decoded);
    // Fatal, since the loop below indexes Argb by the expected width.
    ASSERT_EQ(decoded->Width, expected.width());
    ASSERT_EQ(decoded->Height, 1);
    for (int x = 0; x < expected.width(); ++x) {
        const QRgb pixel = expected.pixel(x, 0);
        // A transparent pixel must be 0 in full, whatever colour bits Qt's reader leaves under its
        // zero alpha.
        const std::uint32_t wanted = qAlpha(pixel) == 0 ? 0u : pixel;
        EXPECT_EQ(decoded->Argb[static_cast<std::size_t>(x)], wanted)
            << EveryColourNamed()[static_cast<std::size_t>(x)];
    }
}

TEST(XpmTextTest, RefusesColoursItDoesNotKnowAndRowsTooShort) {
    EXPECT_FALSE(DecodeXpmPixels(OneRowOf({"black", "papayawhip"})));
    // Two columns are announced but the row holds one character; in the next text the row is long
    // enough, but its "x" is no colour's key.
    EXPECT_FALSE(DecodeXpmPixels("/* XPM */\n\"2 1 1 1\",\n\"  c red\",\n\" \"\n"));
    EXPECT_FALSE(DecodeXpmPixels("/* XPM */\n\"1 1 1 1\",\n\"  c red\",\n\"x\"\n"));
}

} // namespace
