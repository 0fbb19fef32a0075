// BuildCommDCBA: both forms of the mode settings string, and strings it must refuse.
#include "CommTestSupport.h"

#include <cerrno>
#include <functional>

namespace {

// A block whose fields all differ from what the strings below set, so a field that a string
// changes without naming it shows.
DCB Base() {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = 4800;
    dcb.fBinary = 1;
    dcb.fParity = 1;
    dcb.ByteSize = 6;
    dcb.Parity = MARKPARITY;
    dcb.StopBits = ONE5STOPBITS;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    return dcb;
}

struct Parsed {
    const char* text;
    std::function<void(DCB&)> expect; // applied to Base(): what the string must change
};

class BuildCommDcbTest : public ::testing::TestWithParam<Parsed> {};

TEST_P(BuildCommDcbTest, ChangesOnlyTheNamedFields) {
    DCB dcb = Base();
    DCB expected = Base();
    GetParam().expect(expected);
    ASSERT_TRUE(BuildCommDCBA(GetParam().text, &dcb)) << GetParam().text;
    EXPECT_EQ(dcb, expected) << GetParam().text;
}

void Line(DCB& d, DWORD baud, BYTE parity, BYTE data, BYTE stop) {
    d.BaudRate = baud;
    d.Parity = parity;
    d.fParity = parity != NOPARITY;
    d.ByteSize = data;
    d.StopBits = stop;
}

INSTANTIATE_TEST_SUITE_P(
    Positional, BuildCommDcbTest,
    ::testing::Values(
        Parsed{"9600,n,8,1", [](DCB& d) { Line(d, 9600, NOPARITY, 8, ONESTOPBIT); }},
        Parsed{"96,e,7,2", [](DCB& d) { Line(d, 9600, EVENPARITY, 7, TWOSTOPBITS); }},
        Parsed{"19,O,5,1.5", [](DCB& d) { Line(d, 19200, ODDPARITY, 5, ONE5STOPBITS); }},
        Parsed{"115200", [](DCB& d) { d.BaudRate = 115200; }},
        Parsed{"12", [](DCB& d) { d.BaudRate = 1200; }},
        Parsed{"11",
               [](DCB& d) {
                   d.BaudRate = 110;
                   d.StopBits = TWOSTOPBITS;
               }},
        Parsed{"110,s",
               [](DCB& d) {
                   d.BaudRate = 110;
                   d.Parity = SPACEPARITY;
                   d.StopBits = TWOSTOPBITS;
               }},
        Parsed{"11,n,8,1", [](DCB& d) { Line(d, 110, NOPARITY, 8, ONESTOPBIT); }},
        Parsed{"1200,,,1",
               [](DCB& d) {
                   d.BaudRate = 1200;
                   d.StopBits = ONESTOPBIT;
               }},
        Parsed{",n",
               [](DCB& d) {
                   d.Parity = NOPARITY;
                   d.fParity = 0;
               }},
        Parsed{"9600,n,8,1,x",
               [](DCB& d) {
                   Line(d, 9600, NOPARITY, 8, ONESTOPBIT);
                   d.fOutX = 1;
                   d.fInX = 1;
               }},
        Parsed{"9600,n,8,1,P",
               [](DCB& d) {
                   Line(d, 9600, NOPARITY, 8, ONESTOPBIT);
                   d.fOutxCtsFlow = 1;
                   d.fRtsControl = RTS_CONTROL_HANDSHAKE;
               }},
        Parsed{"COM1:9600,o,8,1", [](DCB& d) { Line(d, 9600, ODDPARITY, 8, ONESTOPBIT); }},
        Parsed{"com3: 57600,M,6,2", [](DCB& d) { Line(d, 57600, MARKPARITY, 6, TWOSTOPBITS); }},
        Parsed{"  2400 , e , 7 , 1 ", [](DCB& d) { Line(d, 2400, EVENPARITY, 7, ONESTOPBIT); }}));

INSTANTIATE_TEST_SUITE_P(
    Keywords, BuildCommDcbTest,
    ::testing::Values(
        Parsed{"baud=9600 parity=N data=8 stop=1",
               [](DCB& d) { Line(d, 9600, NOPARITY, 8, ONESTOPBIT); }},
        Parsed{"COM2: BAUD=19 PARITY=e DATA=7 STOP=1.5 xon=on octs=off odsr=on dtr=hs rts=tg "
               "idsr=on to=on",
               [](DCB& d) {
                   Line(d, 19200, EVENPARITY, 7, ONE5STOPBITS);
                   d.fOutX = 1;
                   d.fInX = 1;
                   d.fOutxCtsFlow = 0;
                   d.fOutxDsrFlow = 1;
                   d.fDtrControl = DTR_CONTROL_HANDSHAKE;
                   d.fRtsControl = RTS_CONTROL_TOGGLE;
                   d.fDsrSensitivity = 1;
               }},
        Parsed{"com1 baud=38400", [](DCB& d) { d.BaudRate = 38400; }},
        Parsed{"baud=110",
               [](DCB& d) {
                   d.BaudRate = 110;
                   d.StopBits = TWOSTOPBITS;
               }},
        Parsed{"baud=11 stop=1",
               [](DCB& d) {
                   d.BaudRate = 110;
                   d.StopBits = ONESTOPBIT;
               }},
        Parsed{"parity=s",
               [](DCB& d) {
                   d.Parity = SPACEPARITY;
                   d.fParity = 1;
               }},
        Parsed{"octs=on rts=hs",
               [](DCB& d) {
                   d.fOutxCtsFlow = 1;
                   d.fRtsControl = RTS_CONTROL_HANDSHAKE;
               }},
        Parsed{"dtr=off rts=off",
               [](DCB& d) {
                   d.fDtrControl = DTR_CONTROL_DISABLE;
                   d.fRtsControl = RTS_CONTROL_DISABLE;
               }},
        Parsed{"to=off", [](DCB&) {}}));

class BuildCommDcbRefusalTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BuildCommDcbRefusalTest, FailsAndLeavesTheBlockAsItWas) {
    DCB dcb = Base();
    errno = 0;
    EXPECT_FALSE(BuildCommDCBA(GetParam(), &dcb));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(dcb, Base());
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, BuildCommDcbRefusalTest,
    ::testing::Values("", "   ", "COM1", "COM1:", "com:9600", "0", "-9600", "9600x", "99999999999",
                      "9600,q,8,1", "9600,n,9,1", "9600,n,4,1", "9600,n,8,3", "9600,n,8,1.0",
                      "9600,n,8,1,z", "9600,n,8,1,x,1", "9600 n 8 1",
                      // A bad field late in the string must not let the early ones through.
                      "19200,e,7,1,q", "baud=19200 parity=e data=9",
                      // The two forms do not mix.
                      "9600,n,8,1 xon=on", "baud=9600 9600,n,8,1", "baud=9600,parity=n",
                      "baud=", "baud = 9600", "speed=9600", "baud=9600 baud=4800", "xon=maybe",
                      "rts=hs2", "dtr=tg", "stop=1.0", "parity=none", "data=8 =1"));

TEST(BuildCommDcbArgumentsTest, NullArgumentsFail) {
    DCB dcb = Base();
    EXPECT_FALSE(BuildCommDCBA(nullptr, &dcb));
    EXPECT_EQ(dcb, Base());
    EXPECT_FALSE(BuildCommDCBA("9600", nullptr));
}

} // namespace
