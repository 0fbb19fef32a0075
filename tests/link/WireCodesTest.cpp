/*
 * Compares the log lines and bill types made from single bytes with their exact expected values.
 */
#include "WireCodes.h"

#include <gtest/gtest.h>

struct LogLineRow {
    String line;
    String expected;
};

class LogLineForms : public testing::TestWithParam<LogLineRow> {};

TEST_P(LogLineForms, AreExact) {
    EXPECT_EQ(GetParam().line, GetParam().expected);
}

// An escrow line shows only the low four bits of its byte: 0x43 gives 0x03, and 0x10 gives 0x00.
// The spacing of a send line depends on the code: six spaces for 0x02, 0x0F and 0x30, one for 0x3E
// and 0x5E.
INSTANTIATE_TEST_SUITE_P(Rows, LogLineForms,
                         testing::Values(LogLineRow{ReceiveLine(0x10), "Receive [0x10]"},
                                         LogLineRow{ReceiveLine(0x8F), "Receive [0x8F]"},
                                         LogLineRow{ReceiveLine(0x2A - 1), "Receive [0x29]"},
                                         LogLineRow{EscrowLine(0x43), "Receive [0x81][0x03]"},
                                         LogLineRow{EscrowLine(0x10), "Receive [0x81][0x00]"},
                                         LogLineRow{EscrowLine(0xFF), "Receive [0x81][0x0F]"},
                                         LogLineRow{SendLine(0x02), "Send      [0x02]"},
                                         LogLineRow{SendLine(0x0F), "Send      [0x0F]"},
                                         LogLineRow{SendLine(0x30), "Send      [0x30]"},
                                         LogLineRow{SendLine(0x3E), "Send [0x3E]"},
                                         LogLineRow{SendLine(0x5E), "Send [0x5E]"}));

// The low four bits plus one, so types run from 1 to 16: 0x43 gives 3 + 1 = 4.
TEST(BillType, ComesFromTheLowFourBitsOfTheTypeByte) {
    EXPECT_EQ(BillTypeOf(0x40), 1);
    EXPECT_EQ(BillTypeOf(0x43), 4);
    EXPECT_EQ(BillTypeOf(0x10), 1);
    EXPECT_EQ(BillTypeOf(0xFF), 16);
}
