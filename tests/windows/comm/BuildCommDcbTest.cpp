// BuildCommDCBA is kernel32's own: the settings strings of the link's comm.ini as Windows reads
// them, and a string it refuses leaving the DCB as it was.
#include "UnderWine.h"
#include "comm/Comm.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// A settings string and the DCB fields it must produce. WineReadsIt is false where the row can be
// checked on Windows only.
struct TBuildRow {
    const char* Case;
    const char* Definition;
    DWORD BaudRate;
    BYTE Parity;
    BYTE ByteSize;
    BYTE StopBits;
    // XON/XOFF both ways; the DSR/CTS and DTR/RTS handshakes.
    bool XonXoff;
    bool Handshakes;
    bool WineReadsIt;
};

// The strings cover the positional form, a shortened speed ("96" stands for 9600), a leading port
// name, the trailing x and p, and the keyword form.
const TBuildRow Built[] = {
    {"Positional", "9600,n,8,1", 9600, NOPARITY, 8, ONESTOPBIT, false, false, true},
    {"EvenSevenTwo", "19200,e,7,2", 19200, EVENPARITY, 7, TWOSTOPBITS, false, false, true},
    {"OneAndAHalfStopBits", "1200,o,5,1.5", 1200, ODDPARITY, 5, ONE5STOPBITS, false, false, true},
    {"ShortSpeed", "96,n,8,1", 9600, NOPARITY, 8, ONESTOPBIT, false, false, true},
    {"AfterThePortName", "COM1: 9600,m,8,1", 9600, MARKPARITY, 8, ONESTOPBIT, false, false, true},
    {"XonXoff", "9600,n,8,1,x", 9600, NOPARITY, 8, ONESTOPBIT, true, false, true},
    {"Hardware", "9600,s,8,1,p", 9600, SPACEPARITY, 8, ONESTOPBIT, false, true, true},
    {"Keywords", "baud=4800 parity=o data=7 stop=1", 4800, ODDPARITY, 7, ONESTOPBIT, false, false,
     false},
};

// A DCB whose speed, parity, sizes and flow flags differ from what a plain row such as
// "9600,n,8,1" expects. A field that the call fails to write therefore shows up, and so does a
// flag that it fails to clear.
DCB Unlike() {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = 1234;
    dcb.Parity = 9;
    dcb.ByteSize = 9;
    dcb.StopBits = 9;
    dcb.fOutX = dcb.fInX = 1;
    dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = 1;
    return dcb;
}

class BuildCommDcbTest : public ::testing::TestWithParam<TBuildRow> {};

TEST_P(BuildCommDcbTest, ReadsTheSettingsAsWindowsDoes) {
    const TBuildRow& row = GetParam();
    if (!row.WineReadsIt && UnderWine()) {
        GTEST_SKIP() << "wine takes this string and changes nothing";
    }
    DCB dcb = Unlike();
    ASSERT_TRUE(BuildCommDCBA(row.Definition, &dcb)) << errno;
    EXPECT_EQ(dcb.BaudRate, row.BaudRate);
    EXPECT_EQ(dcb.Parity, row.Parity);
    EXPECT_EQ(dcb.ByteSize, row.ByteSize);
    EXPECT_EQ(dcb.StopBits, row.StopBits);
    EXPECT_EQ(dcb.fOutX && dcb.fInX, row.XonXoff);
    // The hardware handshake counts as on only when all four settings agree.
    EXPECT_EQ(dcb.fOutxCtsFlow && dcb.fOutxDsrFlow && dcb.fDtrControl == DTR_CONTROL_HANDSHAKE &&
                  dcb.fRtsControl == RTS_CONTROL_HANDSHAKE,
              row.Handshakes);
    // Where no handshake is expected, the check above would pass with one of the two output flags
    // still on; this one needs both off.
    EXPECT_EQ(dcb.fOutxCtsFlow || dcb.fOutxDsrFlow, row.Handshakes);
}

INSTANTIATE_TEST_SUITE_P(Rows, BuildCommDcbTest, ::testing::ValuesIn(Built),
                         [](const auto& info) { return std::string(info.param.Case); });

class RefusedDefinitionTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedDefinitionTest, FailsWithEinvalAndLeavesTheDcb) {
    DCB dcb = Unlike();
    errno = 0;
    EXPECT_FALSE(BuildCommDCBA(GetParam(), &dcb));
    EXPECT_EQ(errno, EINVAL);
    // Built afresh by the same function, so the byte comparison covers the whole record, DCBlength
    // and flags included.
    const DCB unlike = Unlike();
    EXPECT_EQ(std::memcmp(&dcb, &unlike, sizeof dcb), 0);
}

// The last value is a null string, which must be refused like a malformed one.
INSTANTIATE_TEST_SUITE_P(Rows, RefusedDefinitionTest,
                         ::testing::Values("hello", "9600,q,8,1", "9600,n,8,1,z", nullptr));

// The parameterised suite is registered under the prefix "Rows/", so this plain test can share its
// name. The string is a valid one, which leaves the null DCB as the reason for the refusal.
TEST(BuildCommDcbTest, FailsWithEinvalWithoutADcb) {
    errno = 0;
    EXPECT_FALSE(BuildCommDCBA("9600,n,8,1", nullptr));
    EXPECT_EQ(errno, EINVAL);
}

} // namespace
