// What a panel paints, pixel for pixel, against bevel rings worked out here and the strip's cells
// as Qt's own BMP reader sees them.
#include "PanelHost.h"

#include <QImage>

#include <string>

namespace {

// ColorToRGB turns system colours such as clBtnShadow into real ones. A TColor keeps red in its
// lowest byte, while a QRgb keeps blue there, so the parts are taken out one by one.
QRgb ToRgb(TColor Color) {
    const std::uint32_t rgb = ColorToRGB(Color);
    return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Rings from the outside in: the top-left colour on the left column and top row, the bottom-right
// colour on the right column and bottom row, which owns the top-right and bottom-left corners.
void ExpectRings(QImage& Image, int& Inset, TBevelCut Cut, int Width) {
    // No bevel means no ring and no inset, so whatever comes next starts at the same place.
    if (Cut == bvNone)
        return;
    // Any cut but bvLowered takes the raised colours here, so bvSpace is expected to look like
    // bvRaised.
    const QRgb topLeft = ToRgb(Cut == bvLowered ? clBtnShadow : clBtnHighlight);
    const QRgb bottomRight = ToRgb(Cut == bvLowered ? clBtnHighlight : clBtnShadow);
    // Inset is the caller's variable and grows with each ring, so the next bevel, and then the
    // cells, start inside the rings already drawn.
    for (int ring = 0; ring < Width; ++ring, ++Inset) {
        const int left = Inset, top = Inset;
        const int right = Image.width() - 1 - Inset, bottom = Image.height() - 1 - Inset;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (x == left || x == right || y == top || y == bottom)
                    Image.setPixel(x, y, x == right || y == bottom ? bottomRight : topLeft);
    }
}

// The panel as it should look with Shown (one character per cell, blank for the blank cell).
QImage ExpectedPanel(const TDigitsPanel& Panel, const QImage& Strip, const std::string& Shown) {
    QImage image(Panel.Width(), Panel.Height(), QImage::Format_RGB32);
    image.fill(ToRgb(Panel.Color()));
    int inset = 0;
    // Outer before inner: the second call goes on from the inset that the first one left. Two
    // bevels of width 2 end with an inset of 4.
    ExpectRings(image, inset, Panel.BevelOuter(), Panel.BevelWidth());
    ExpectRings(image, inset, Panel.BevelInner(), Panel.BevelWidth());
    // The strip holds ten digits and a blank; columns left over by the division belong to no cell.
    const int cellWidth = Strip.width() / 11;
    for (std::size_t i = 0; i < Shown.size(); ++i) {
        const int k = Shown[i] == ' ' ? 10 : Shown[i] - '0';
        // One margin stands before each cell. With an inset of 4, a margin of 2 and cells 38 wide,
        // the cells start at 6, 46 and 86.
        const int left =
            inset + Panel.Margin() + static_cast<int>(i) * (cellWidth + Panel.Margin());
        const int top = inset + Panel.Margin();
        for (int y = 0; y < Strip.height(); ++y)
            for (int x = 0; x < cellWidth; ++x)
                image.setPixel(left + x, top + y, Strip.pixel(k * cellWidth + x, y));
    }
    return image;
}

// The mask drops the alpha byte, so only the colour is printed; leading zeros are not.
std::string Hex(QRgb Pixel) {
    return QString::number(Pixel & 0xFFFFFF, 16).toStdString();
}

// Sizes are compared first, because the loops read both images by the coordinates of the expected
// one.
testing::AssertionResult SamePixels(const QImage& Expected, const QImage& Actual) {
    if (Expected.size() != Actual.size())
        return testing::AssertionFailure() << "size " << Actual.width() << " x " << Actual.height();
    // Counts all differing pixels but keeps the place of the first, going row by row from the top.
    int wrong = 0;
    QPoint first;
    for (int y = 0; y < Expected.height(); ++y)
        for (int x = 0; x < Expected.width(); ++x)
            if (Expected.pixel(x, y) != Actual.pixel(x, y) && wrong++ == 0)
                first = QPoint(x, y);
    if (wrong == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << wrong << " pixels differ, first at (" << first.x() << ", " << first.y()
           << "): " << Hex(Actual.pixel(first)) << " instead of " << Hex(Expected.pixel(first));
}

struct LookRow {
    TDigitsLength length;
    int value;
    const char* shown;
    TBevelCut outer = bvRaised;
    TBevelCut inner = bvLowered;
    std::uint8_t bevelWidth = 2;
    std::uint8_t margin = 2;
    TColor color = PaletteRelative; // the strip's own background
};

// GoogleTest finds this by its name and signature and uses it to print a row. The cast makes the
// length print as a number whatever its type is.
void PrintTo(const LookRow& Row, std::ostream* Out) {
    *Out << "Length " << int(Row.length) << " showing \"" << Row.shown << "\"";
}

class PanelPixels : public PanelTest, public testing::WithParamInterface<LookRow> {};

TEST_P(PanelPixels, MatchBevelsFaceAndStripCells) {
    const LookRow& row = GetParam();
    Panel->SetDigits(&Strip);
    Panel->SetLength(row.length);
    Panel->SetBevelOuter(row.outer);
    Panel->SetBevelInner(row.inner);
    Panel->SetBevelWidth(row.bevelWidth);
    Panel->SetMargin(row.margin);
    // Must come after SetDigits, which replaces the colour with one taken from the strip.
    Panel->SetColor(row.color);
    // Must come after SetLength, because a value is cut to the digits that fit when it is set:
    // 12345678 set at Length 4 would keep only 5678.
    Panel->SetValue(row.value);
    // Any place but the corner of the host will do; it makes the grab below depend on where the
    // panel really sits.
    Panel->SetLeft(13);
    Panel->SetTop(7);

    const QImage shot =
        Host->Widget()
            ->grab(QRect(Panel->Left(), Panel->Top(), Panel->Width(), Panel->Height()))
            .toImage();
    // At any other ratio the shot would have more or fewer pixels than the panel has units, and
    // the comparison would mean nothing.
    ASSERT_EQ(shot.devicePixelRatio(), 1.0);
    // Read by Qt and not through TBitmap, so a mistake in TBitmap's reader cannot hide in both
    // images.
    const QImage strip(CommittedStripFile);
    ASSERT_FALSE(strip.isNull());
    EXPECT_TRUE(SamePixels(ExpectedPanel(*Panel, strip, row.shown),
                           shot.convertToFormat(QImage::Format_RGB32)));
}

// Besides plain digits, the rows cover swapped and absent bevels, a bevel width of 0, bvSpace, a
// margin of 0 and a face colour of the panel's own.
INSTANTIATE_TEST_SUITE_P(Looks, PanelPixels,
                         testing::Values(LookRow{3, 0, "  0"}, LookRow{3, 7, "  7"},
                                         LookRow{5, 120, "  120"}, LookRow{5, 69001, "69001"},
                                         LookRow{8, 12345678, "12345678"},
                                         LookRow{8, 99999999, "99999999", bvLowered, bvRaised},
                                         LookRow{3, 45, " 45", bvNone, bvNone},
                                         LookRow{4, 1000, "1000", bvRaised, bvLowered, 0},
                                         LookRow{5, 42, "   42", bvSpace, bvNone, 3},
                                         LookRow{3, 908, "908", bvRaised, bvLowered, 2, 0},
                                         LookRow{3, 7, "  7", bvRaised, bvLowered, 2, 2, clRed}));

} // namespace
