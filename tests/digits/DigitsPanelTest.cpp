// The panel's value rule, sizing rule and strip changes.
#include "PanelHost.h"

struct ValueRow {
    // 64 bits wide, so that sums beyond the range of int reach SetValue uncut.
    std::int64_t given;
    int kept3, kept5, kept8; // Value after SetValue at Length 3, 5 and 8
};

class ValueRule : public PanelTest, public testing::WithParamInterface<ValueRow> {};

TEST_P(ValueRule, KeepsTheLastLengthDigitsOfTheMagnitude) {
    const ValueRow& row = GetParam();
    // The value is set anew after each change of length, so what a shorter length cut off is not
    // missed at the next one. Only the first pair spells out its type; the others take it over.
    for (auto [length, kept] : {std::pair{3, row.kept3}, {5, row.kept5}, {8, row.kept8}}) {
        Panel->SetLength(static_cast<TDigitsLength>(length));
        Panel->SetValue(row.given);
        EXPECT_EQ(Panel->Value(), kept) << row.given << " at Length " << length;
    }
}

// The sign is dropped and the last digits are kept. The magnitude of INT64_MIN is
// 9223372036854775808, one more than the type can hold as a positive number; its last three digits
// are 808 and its last eight 54775808.
INSTANTIATE_TEST_SUITE_P(
    Rows, ValueRule,
    testing::Values(ValueRow{0, 0, 0, 0}, ValueRow{7, 7, 7, 7}, ValueRow{120, 120, 120, 120},
                    ValueRow{1234, 234, 1234, 1234}, ValueRow{1000, 0, 1000, 1000},
                    ValueRow{99999999, 999, 99999, 99999999}, ValueRow{100000000, 0, 0, 0},
                    ValueRow{-45, 45, 45, 45}, ValueRow{-2147483647 - 1, 648, 83648, 47483648},
                    // sums such as a credit total past 32 bits arrive whole
                    ValueRow{99999999LL + 2147483647LL, 646, 83646, 47483646},
                    ValueRow{INT64_MIN, 808, 75808, 54775808}));

// The stored value itself is cut when the length shrinks, not just its display: 12345678 becomes
// 678.
TEST_F(PanelTest, ShorterLengthKeepsTheLastDigitsAndLengthStaysInOneToEight) {
    Panel->SetLength(8);
    Panel->SetValue(12345678);
    Panel->SetLength(3);
    EXPECT_EQ(Panel->Value(), 678);

    Panel->SetDigits(&Strip);
    // Lengths out of range go to the nearer end, so 0 becomes 1, and 9 and 255 become 8. The
    // widths follow: 8 + 38 + 2 x 2 = 50 for one cell, and 8 + 8 x 38 + 9 x 2 = 330 for eight.
    for (auto [given, kept, width] : {std::tuple{0, 1, 50}, {9, 8, 330}, {255, 8, 330}}) {
        Panel->SetLength(static_cast<TDigitsLength>(given));
        EXPECT_EQ(Panel->Length(), kept) << given;
        EXPECT_EQ(Panel->Width(), width) << given;
        // The magnitude is 2147483648, so one digit keeps 8 and eight digits keep 47483648.
        Panel->SetValue(-2147483647 - 1);
        EXPECT_EQ(Panel->Value(), kept == 1 ? 8 : 47483648) << given;
    }
}

struct SizeRow {
    TDigitsLength length;
    TBevelCut outer, inner;
    std::uint8_t bevelWidth, margin;
    int width, height;
};

class SizingRule : public PanelTest, public testing::WithParamInterface<SizeRow> {};

// The width is the frame, the cells and one margin more than there are cells: 8 + 3 x 38 + 4 x 2 =
// 130. The height is 8 + 53 + 2 x 2 = 65. Each bevel other than bvNone adds its width on both
// sides, so bvSpace of width 3 alone makes a frame of 6.
TEST_P(SizingRule, SizeFollowsCellsLengthMarginAndBevels) {
    const SizeRow& row = GetParam();
    Panel->SetDigits(&Strip);
    Panel->SetLength(row.length);
    Panel->SetBevelOuter(row.outer);
    Panel->SetBevelInner(row.inner);
    Panel->SetBevelWidth(row.bevelWidth);
    Panel->SetMargin(row.margin);
    EXPECT_EQ(Panel->Width(), row.width);
    EXPECT_EQ(Panel->Height(), row.height);
}

INSTANTIATE_TEST_SUITE_P(Rows, SizingRule,
                         testing::Values(SizeRow{3, bvRaised, bvLowered, 2, 2, 130, 65},
                                         SizeRow{5, bvRaised, bvLowered, 2, 2, 210, 65},
                                         SizeRow{8, bvRaised, bvLowered, 2, 2, 330, 65},
                                         SizeRow{3, bvLowered, bvRaised, 2, 2, 130, 65},
                                         SizeRow{3, bvNone, bvNone, 2, 2, 122, 57},
                                         SizeRow{3, bvRaised, bvLowered, 0, 2, 122, 57},
                                         SizeRow{3, bvSpace, bvNone, 3, 2, 128, 63},
                                         SizeRow{3, bvRaised, bvLowered, 2, 0, 122, 61}));

// Left and Top are taken as asked, while Width and Height fall back to the ruled size. Mixing the
// setters shows that none of them undoes what another one set.
TEST_F(PanelTest, AskedBoundsKeepThePlaceAndTheRuledSize) {
    Panel->SetDigits(&Strip);
    Panel->SetLength(3);
    Panel->SetWidth(500);
    EXPECT_EQ(Panel->Width(), 130);
    Panel->SetLeft(20);
    Panel->SetHeight(7);
    Panel->SetTop(9);
    EXPECT_EQ(Rect(Panel->Left(), Panel->Top(), Panel->Width(), Panel->Height()),
              Rect(20, 9, 130, 65));
    // The Qt widget must follow as well, not only the panel's own bounds.
    EXPECT_EQ(Panel->Widget()->geometry(), QRect(20, 9, 130, 65));
}

// With no strip the cells count as 0 x 0, but the length still sets the number of margins.
TEST_F(PanelTest, EmptyStripLeavesFrameAndMargins) {
    EXPECT_EQ(Panel->CellWidth(), 0);
    EXPECT_EQ(Panel->CellHeight(), 0);
    EXPECT_EQ(Panel->Width(), 8 + 2 * 5); // frame + Margin x (Length + 1) at Length 4
    EXPECT_EQ(Panel->Height(), 8 + 2 * 2);
    Panel->SetLength(3);
    EXPECT_EQ(Panel->Width(), 8 + 2 * 4);
}

TEST_F(PanelTest, StripChangeDerivesCellsAndFaceColour) {
    Panel->SetColor(clRed);
    Panel->SetDigits(&Strip);
    EXPECT_EQ(Panel->CellWidth(), 38);
    EXPECT_EQ(Panel->CellHeight(), 53);
    // The red set before is replaced by the strip's transparent colour, here black; the high byte
    // 0x02 marks it as palette-relative.
    EXPECT_EQ(Panel->Color(), 0x02000000);

    Panel->SetColor(clGreen);
    Panel->SetValue(5);
    EXPECT_EQ(Panel->Color(), clGreen);

    TBitmap other;
    other.SetSize(22, 3);
    // Row 2 is the last of three, so this is the bottom-left pixel, and the face colour is taken
    // from there.
    other.Canvas()->SetPixels(0, 2, 0x123456);
    Panel->SetDigits(&other);
    EXPECT_EQ(Panel->Color(), 0x02123456);
    EXPECT_EQ(Panel->CellWidth(), 2);
}

TEST_F(PanelTest, ColumnsBeyondElevenWholeCellsAreIgnored) {
    // These are the widths between 11 x 38 = 418 and 11 x 39 = 429, where a cell would grow to 39.
    for (int width = 419; width <= 428; ++width) {
        TBitmap wider;
        wider.Assign(Strip);
        wider.SetWidth(width);
        Panel->SetDigits(&wider);
        EXPECT_EQ(Panel->CellWidth(), 38) << width;
    }
}

TEST_F(PanelTest, NullImageIsIgnored) {
    Panel->SetDigits(&Strip);
    // Set after the strip, so the check below would notice if a null image derived the colour
    // afresh.
    Panel->SetColor(clRed);
    Panel->SetDigits(nullptr);
    EXPECT_EQ(Panel->Digits()->Width(), 418);
    EXPECT_EQ(Panel->CellWidth(), 38);
    EXPECT_EQ(Panel->Color(), clRed);
}
