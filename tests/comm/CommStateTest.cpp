// Timeouts and line settings: what a handle keeps, what reaches termios, and what comes back.
#include "CommTestSupport.h"
#include "TermiosSettings.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>

namespace {

using CommStateTest = PortTest;

TEST_F(CommStateTest, TimeoutsStartAtZeroAndRoundTrip) {
    // Starts with ones, so that a call that succeeds without filling the block fails the
    // comparison.
    COMMTIMEOUTS timeouts{1, 1, 1, 1, 1};
    ASSERT_TRUE(GetCommTimeouts(handle, &timeouts));
    const COMMTIMEOUTS zero{};
    EXPECT_EQ(std::memcmp(&timeouts, &zero, sizeof timeouts), 0);

    // With five different values, two fields swapped on the way in or out would show.
    COMMTIMEOUTS set{50, 2, 300, 4, MAXDWORD};
    ASSERT_TRUE(SetCommTimeouts(handle, &set));
    COMMTIMEOUTS got{};
    ASSERT_TRUE(GetCommTimeouts(handle, &got));
    EXPECT_EQ(std::memcmp(&got, &set, sizeof got), 0);
}

TEST_F(CommStateTest, SetCommStateReachesTheDeviceAndGetCommStateReportsIt) {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    ASSERT_TRUE(GetCommState(handle, &dcb));
    ASSERT_TRUE(BuildCommDCBA("19200,n,8,2", &dcb));
    ASSERT_TRUE(SetCommState(handle, &dcb)) << std::strerror(errno);

    // The settings are read through pty and not through the handle, so this check does not rest on
    // GetCommState; two stop bits are CSTOPB in termios.
    const termios settings = pty.LineSettings();
    EXPECT_EQ(cfgetospeed(&settings), speed_t{B19200});
    EXPECT_EQ(cfgetispeed(&settings), speed_t{B19200});
    EXPECT_NE(settings.c_cflag & CSTOPB, 0U);

    DCB reported{};
    // A length that is not the block's size goes in, to show that GetCommState leaves DCBlength to
    // the caller while it fills the other fields.
    reported.DCBlength = 1234;
    ASSERT_TRUE(GetCommState(handle, &reported));
    EXPECT_EQ(reported.DCBlength, 1234U);
    EXPECT_EQ(reported.BaudRate, 19200U);
    EXPECT_EQ(reported.StopBits, TWOSTOPBITS);
    EXPECT_EQ(reported.ByteSize, 8);
    EXPECT_EQ(reported.fBinary, 1U);
}

// A pseudo-terminal keeps 8 data bits and no parity whatever it is told, and must say so.
TEST_F(CommStateTest, ASettingTheDeviceCannotKeepFailsAndChangesNothing) {
    DCB dcb{};
    ASSERT_TRUE(GetCommState(handle, &dcb));
    const termios before = pty.LineSettings();
    // The terminal can take the new speed but not seven data bits or even parity. tcsetattr
    // reports success when it could make any one of the changes, so a partial change has to be
    // noticed and the old speed restored.
    dcb.BaudRate = 1200;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    errno = 0;
    EXPECT_FALSE(SetCommState(handle, &dcb));
    EXPECT_EQ(errno, EINVAL);
    const termios after = pty.LineSettings();
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before)) << "the speed was put back";

    DCB reported{};
    ASSERT_TRUE(GetCommState(handle, &reported));
    EXPECT_EQ(reported.ByteSize, 8);
    EXPECT_EQ(reported.Parity, NOPARITY);
}

// What OpenPort does with a settings string: the string parses, and the port keeps its old
// settings when the device cannot run the result.
struct Unrunnable {
    const char* settings;
    int error;
};

void PrintTo(const Unrunnable& row, std::ostream* out) {
    *out << '"' << row.settings << '"';
}

class UnrunnableSettingsTest : public PortTest, public ::testing::WithParamInterface<Unrunnable> {};

TEST_P(UnrunnableSettingsTest, FailAndLeaveTheBlockTheLineAndTheReportAsTheyWere) {
    DCB reportedBefore{};
    ASSERT_TRUE(GetCommState(handle, &reportedBefore));
    const termios before = pty.LineSettings();
    DCB dcb = reportedBefore;
    // Parsing has to succeed even for a speed of 0 or 4000000000, since it is SetCommState that
    // judges whether the line can run it.
    ASSERT_TRUE(BuildCommDCBA(GetParam().settings, &dcb));
    // Copied after the parse, which changes dcb itself, so the later comparison covers only what
    // SetCommState does to the caller's block.
    const DCB asked = dcb;

    errno = 0;
    EXPECT_FALSE(SetCommState(handle, &dcb));
    EXPECT_EQ(errno, GetParam().error);
    EXPECT_EQ(dcb, asked);
    const termios after = pty.LineSettings();
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
    DCB reportedAfter{};
    ASSERT_TRUE(GetCommState(handle, &reportedAfter));
    EXPECT_EQ(reportedAfter, reportedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, UnrunnableSettingsTest,
    ::testing::Values(Unrunnable{"baud=0", EINVAL}, Unrunnable{"BAUD=4000000000", EINVAL},
                      Unrunnable{"4000000000,O,7,1.5,X", EINVAL}, Unrunnable{"baud=12345", EINVAL},
                      // The speed is refused before the handshake that Linux cannot do.
                      Unrunnable{"0,M,7,1,P", EINVAL}));

// The old form's "p" asks for DSR flow control and a DTR handshake, which Linux has not.
INSTANTIATE_TEST_SUITE_P(Handshake, UnrunnableSettingsTest,
                         ::testing::Values(Unrunnable{"9600,n,8,1,p", ENOTSUP}));

// The pure translation, for the flags a pseudo-terminal does not keep.
DCB Dcb8N1() {
    // Flag and refusal rows both start from this block: 9600 baud, eight data bits and, through
    // the zeroed fields, no parity and one stop bit. DTR and RTS are merely switched on, so
    // neither asks for a handshake. The two flow characters differ, because equal ones are refused
    // once fOutX is set.
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = 9600;
    dcb.ByteSize = 8;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    return dcb;
}

// A row changes the block from Dcb8N1 and names the termios bits that must come out; those listed
// below that it does not name must be clear.
struct FlagCase {
    // Becomes part of the test's name, which may hold only letters, digits and underscores, hence
    // "5M1_5".
    const char* what;
    std::function<void(DCB&)> change;
    tcflag_t cflag; // the expected CSIZE, PARENB, PARODD, CMSPAR, CSTOPB, CRTSCTS bits
    tcflag_t iflag; // the expected INPCK, IXON, IXOFF bits
};

class TermiosFromDcbTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(TermiosFromDcbTest, BuildsTheFlagsAndReadsThemBack) {
    DCB dcb = Dcb8N1();
    GetParam().change(dcb);
    termios settings{};
    settings.c_cflag = PARENB | CSTOPB | CRTSCTS | CS5; // stale bits that must not survive
    settings.c_iflag = IXON | IXOFF | INPCK;
    ASSERT_EQ(TermiosFromDcb(dcb, settings), 0);

    // On Linux c_cflag also holds the speed, so only these bits are compared.
    constexpr tcflag_t kLineBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    EXPECT_EQ(settings.c_cflag & kLineBits, GetParam().cflag);
    // Expected in every row: CLOCAL ignores the modem lines and CREAD lets the receiver work. With
    // ICANON and ECHO off, bytes arrive without waiting for a line end and are not echoed, and a
    // VMIN of 1 makes a blocking read wait for one byte.
    EXPECT_EQ(settings.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
    EXPECT_EQ(settings.c_iflag & (INPCK | IXON | IXOFF), GetParam().iflag);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0U);
    EXPECT_EQ(settings.c_cc[VMIN], 1);
    EXPECT_EQ(cfgetospeed(&settings), speed_t{B9600});

    const DCB back = DcbFromTermios(settings, dcb);
    EXPECT_EQ(back.ByteSize, dcb.ByteSize);
    EXPECT_EQ(back.Parity, dcb.Parity);
    EXPECT_EQ(back.StopBits, dcb.StopBits);
    EXPECT_EQ(back.fOutX, dcb.fOutX);
    EXPECT_EQ(back.fInX, dcb.fInX);
    // termios has one CRTSCTS bit for both directions, so an RTS handshake reads back as CTS flow
    // too: in the RtsHandshake row fOutxCtsFlow goes in as 0 and comes back as 1.
    const DWORD ctsFlow = (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) ? 1 : 0;
    EXPECT_EQ(back.fOutxCtsFlow, ctsFlow);
    EXPECT_EQ(back.BaudRate, 9600U);
}

// CSTOPB stands for two lengths: with five data bits it has to read back as 1.5 stop bits, with
// six as two. CMSPAR makes the parity bit constant, mark with PARODD and space without it.
INSTANTIATE_TEST_SUITE_P(
    Flags, TermiosFromDcbTest,
    ::testing::Values(
        FlagCase{"8N1", [](DCB&) {}, CS8, 0},
        FlagCase{"7E1",
                 [](DCB& d) {
                     d.ByteSize = 7;
                     d.Parity = EVENPARITY;
                     // fParity is what asks for INPCK; the rows that set a parity without it
                     // expect PARENB but no checking of input.
                     d.fParity = 1;
                 },
                 CS7 | PARENB, INPCK},
        FlagCase{"6O2",
                 [](DCB& d) {
                     d.ByteSize = 6;
                     d.Parity = ODDPARITY;
                     d.StopBits = TWOSTOPBITS;
                 },
                 CS6 | PARENB | PARODD | CSTOPB, 0},
        FlagCase{"5M1_5",
                 [](DCB& d) {
                     d.ByteSize = 5;
                     d.Parity = MARKPARITY;
                     d.StopBits = ONE5STOPBITS;
                 },
                 CS5 | PARENB | PARODD | CMSPAR | CSTOPB, 0},
        FlagCase{"8S1", [](DCB& d) { d.Parity = SPACEPARITY; }, CS8 | PARENB | CMSPAR, 0},
        FlagCase{"CtsFlow", [](DCB& d) { d.fOutxCtsFlow = 1; }, CS8 | CRTSCTS, 0},
        FlagCase{"RtsHandshake", [](DCB& d) { d.fRtsControl = RTS_CONTROL_HANDSHAKE; },
                 CS8 | CRTSCTS, 0},
        FlagCase{"XonXoff",
                 [](DCB& d) {
                     d.fOutX = 1;
                     d.fInX = 1;
                 },
                 CS8, IXON | IXOFF},
        FlagCase{"XoffOnly", [](DCB& d) { d.fInX = 1; }, CS8, IXOFF}),
    [](const auto& info) { return std::string(info.param.what); });

struct RefusedCase {
    const char* what;
    std::function<void(DCB&)> change;
    // EINVAL is for a speed, size or combination that is not valid, ENOTSUP for a known DCB
    // feature that the translation does not offer.
    int error;
};

class TermiosFromDcbRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(TermiosFromDcbRefusalTest, FailsAndLeavesTheSettingsAlone) {
    DCB dcb = Dcb8N1();
    GetParam().change(dcb);
    termios settings{};
    // Differs from what Dcb8N1 would give, so settings written before the refusal would show up in
    // the comparison.
    settings.c_cflag = CS7 | PARENB;
    const termios before = settings;
    EXPECT_EQ(TermiosFromDcb(dcb, settings), GetParam().error);
    EXPECT_EQ(std::memcmp(&settings, &before, sizeof settings), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, TermiosFromDcbRefusalTest,
    ::testing::Values(
        RefusedCase{"UnknownSpeed", [](DCB& d) { d.BaudRate = 12345; }, EINVAL},
        RefusedCase{"ZeroSpeed", [](DCB& d) { d.BaudRate = 0; }, EINVAL},
        RefusedCase{"NineDataBits", [](DCB& d) { d.ByteSize = 9; }, EINVAL},
        RefusedCase{"FourDataBits", [](DCB& d) { d.ByteSize = 4; }, EINVAL},
        RefusedCase{"ParityFive", [](DCB& d) { d.Parity = 5; }, EINVAL},
        RefusedCase{"StopBitsThree", [](DCB& d) { d.StopBits = 3; }, EINVAL},
        RefusedCase{"XonEqualsXoff",
                    [](DCB& d) {
                        d.fOutX = 1;
                        d.XoffChar = d.XonChar;
                    },
                    EINVAL},
        RefusedCase{"DsrFlow", [](DCB& d) { d.fOutxDsrFlow = 1; }, ENOTSUP},
        RefusedCase{"DsrSensitivity", [](DCB& d) { d.fDsrSensitivity = 1; }, ENOTSUP},
        RefusedCase{"DtrHandshake", [](DCB& d) { d.fDtrControl = DTR_CONTROL_HANDSHAKE; }, ENOTSUP},
        RefusedCase{"RtsToggle", [](DCB& d) { d.fRtsControl = RTS_CONTROL_TOGGLE; }, ENOTSUP},
        RefusedCase{"DropNul", [](DCB& d) { d.fNull = 1; }, ENOTSUP}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
