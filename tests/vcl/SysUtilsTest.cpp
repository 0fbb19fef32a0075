/*
 * Compares conversions between numbers and text with fixed results and, for hexadecimal, with the
 * C library's printf as well. The cases share no state; integer parsing runs from a table whose
 * rows are either converted or refused with EConvertError.
 */
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>

TEST(IntToHex, GivesUpperCaseDigitsOfTheRequestedWidth) {
    EXPECT_EQ(IntToHex(0x8F, 2), "8F");
    EXPECT_EQ(IntToHex(0x3, 2), "03");
    EXPECT_EQ(IntToHex(0x123, 2), "123");
}

TEST(IntToHex, AgreesWithPrintfForEveryWidthAndAllThirtyTwoBits) {
    for (const int value : {0, 1, 0x0F, 0x2F, 0xFF, 0x100, 0x7FFFFFFF, -1, -0x80, INT_MIN})
        for (int digits = -1; digits <= 20; ++digits) {
            char expected[32];
            // To printf a negative width means left alignment, so it is raised to 0, which pads
            // nothing. The cast shows a negative value by its 32 bits: -1 in 10 digits is
            // 00FFFFFFFF.
            std::snprintf(expected, sizeof expected, "%0*X", std::max(digits, 0),
                          static_cast<unsigned>(value));
            EXPECT_EQ(IntToHex(value, digits), expected) << value << " in " << digits << " digits";
        }
}

struct StrToIntRow {
    const char* text;
    bool valid;
    // Read for valid rows only; the refused ones carry 0.
    int value;
};

class StrToIntTable : public testing::TestWithParam<StrToIntRow> {};

TEST_P(StrToIntTable, ConvertsOrRaisesTheConversionError) {
    const StrToIntRow& row = GetParam();
    if (row.valid) {
        EXPECT_EQ(StrToInt(row.text), row.value);
        return;
    }
    try {
        StrToInt(row.text);
        FAIL() << "no error for '" << row.text << "'";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), std::string("'") + row.text + "' is not a valid integer value");
    }
}

// Both ends of int are accepted, and 2147483648, one past the top, is refused. Blanks may lead but
// not trail, and a sign or $ needs digits after it. $1F is 1 * 16 + 15 = 31.
INSTANTIATE_TEST_SUITE_P(Rows, StrToIntTable,
                         testing::Values(StrToIntRow{"100", true, 100},
                                         StrToIntRow{"-45", true, -45}, StrToIntRow{"+7", true, 7},
                                         StrToIntRow{"  20", true, 20},
                                         StrToIntRow{"$1F", true, 31},
                                         StrToIntRow{"0x10", true, 16},
                                         StrToIntRow{"2147483647", true, 2147483647},
                                         StrToIntRow{"-2147483648", true, -2147483647 - 1},
                                         StrToIntRow{"2147483648", false, 0},
                                         StrToIntRow{"99999999999999999999", false, 0},
                                         StrToIntRow{"", false, 0}, StrToIntRow{"abc", false, 0},
                                         StrToIntRow{"20 ", false, 0}, StrToIntRow{"1e3", false, 0},
                                         StrToIntRow{"-", false, 0}, StrToIntRow{"$", false, 0}));

TEST(Format, FormatsLikePrintf) {
    EXPECT_EQ(Format("List index out of bounds (%d)", 2), "List index out of bounds (2)");
    // The star takes the width from the arguments: 120 in a width of 5 gets two spaces in front.
    EXPECT_EQ(Format("%*d", 5, 120), "  120");
    EXPECT_EQ(Format("%s", ""), "");
}
