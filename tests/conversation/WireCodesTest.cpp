/*
 * Fixes the exact text of the log lines for received, sent and escrow codes, the set of codes that
 * have a received line, and the bill type drawn from a type byte. A few forms are written out in
 * full, and loops over the 256 byte values then check the same functions by rule. The tests share
 * no state, so they can run in any order.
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

// An escrow line shows only the low four bits of the type byte, so 0x43 gives 0x03 and 0xFF gives
// 0x0F; 0x3E and 0x5E have one space after Send where other codes are padded.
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

TEST(LogLines, NameEveryCodeInTwoUpperCaseHexDigits) {
    const char* hex = "0123456789ABCDEF";
    for (int code = 0; code < 256; ++code) {
        const String digits{hex[code >> 4], hex[code & 0x0F]};
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_EQ(ReceiveLine(byte).Text(), "Receive [0x" + digits + "]");
        const bool toggle = code == 0x3E || code == 0x5E;
        EXPECT_EQ(SendLine(byte).Text(), (toggle ? "Send [0x" : "Send      [0x") + digits + "]");
        EXPECT_EQ(EscrowLine(byte).Text(),
                  "Receive [0x81][0x0" + String(1, hex[code & 0x0F]) + "]");
    }
}

// The log keeps a line with a number as that number: every line of the tables has one, and it
// reads back as the line.
TEST(LogLines, HaveNumbersThatReadBackAsTheirText) {
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        for (const TLastingLine* line : {&ReceiveLine(byte), &SendLine(byte), &EscrowLine(byte)}) {
            // Stops before TextOf is asked about NoId.
            ASSERT_NE(line->Id(), TLastingLine::NoId) << line->Text();
            EXPECT_EQ(TLastingLine::TextOf(line->Id()), line->Text());
        }
    }
}

// The codes that give a log line when handled; every other byte gives none (the escrow report's
// line comes with its type byte).
TEST(LogLines, ComeForTheCodesOfTheAcceptorsStatusAndNoOther) {
    std::vector<int> logged;
    for (int code = 0; code < 256; ++code)
        if (HasLogLine(static_cast<std::uint8_t>(code)))
            logged.push_back(code);
    // In ascending order, as the loop finds them; 0x2A to 0x2E fall in a gap and give no line.
    EXPECT_EQ(logged, (std::vector<int>{0x10, 0x11, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,
                                        0x28, 0x29, 0x2F, 0x80, 0x8F}));
}

TEST(BillType, ComesFromTheLowFourBitsOfTheTypeByte) {
    EXPECT_EQ(BillTypeOf(0x40), 1);
    // The low four bits plus one: 0x43 gives 3 + 1 = 4, and 0xFF gives 15 + 1 = 16, the highest
    // type; the upper four bits play no part.
    EXPECT_EQ(BillTypeOf(0x43), 4);
    EXPECT_EQ(BillTypeOf(0x10), 1);
    EXPECT_EQ(BillTypeOf(0xFF), 16);
}
