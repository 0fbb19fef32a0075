// BuildCommDCBA: both forms of the mode settings string, and the strings it must refuse. Every
// row runs on a block of all zero bits and on one of all one bits, and the whole block is
// compared, so that a field changed without cause, or left alone where it must change, shows
// from one side or the other.
#include "CommTestSupport.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <tuple>

namespace {

// Every accepted string is paired with a function that makes the expected edits to a block. The
// test fills two equal blocks, lets BuildCommDCBA work on one and the function on the other, and
// compares them; a refused string is compared with the untouched fill instead. Small helpers build
// the edits: Positional joins Line with one of the flow setters, while keyword rows spell out
// their fields, since that form leaves the others alone. Rows and Refused cross each string with
// both fills, and the test names are worked out from that order.
DCB Filled(unsigned char byte) {
    DCB dcb;
    std::memset(&dcb, byte, sizeof dcb);
    return dcb;
}

// Tells apart just the two values in kFills; any byte other than zero would be named OnOnes.
std::string FillName(unsigned char byte) {
    return byte == 0 ? "OnZeros" : "OnOnes";
}

// RowName and RefusalName divide the test index by two, the number of fills here. A third fill
// needs a new divisor there, or test names would be wrong and could collide.
const auto kFills = ::testing::Values<unsigned char>(0x00, 0xFF);

struct Parsed {
    const char* text;
    // Must set each field the string is to write, even where the value equals one of the fills,
    // because the same function runs on both.
    std::function<void(DCB&)> change; // what the string does to any block; nothing else changes
};

// Found by GoogleTest through the argument's namespace; it makes a failing parameter show as its
// settings string.
void PrintTo(const Parsed& row, std::ostream* out) {
    *out << '"' << row.text << '"';
}

class BuildCommDcbTest : public ::testing::TestWithParam<std::tuple<Parsed, unsigned char>> {};

TEST_P(BuildCommDcbTest, ChangesExactlyTheFieldsTheStringSets) {
    const auto& [row, fill] = GetParam();
    DCB dcb = Filled(fill);
    DCB expected = Filled(fill);
    // The edits go onto the same fill as the parsed block, so a field that the function leaves out
    // is expected to keep its fill bits.
    row.change(expected);
    ASSERT_TRUE(BuildCommDCBA(row.text, &dcb)) << row.text;
    EXPECT_EQ(dcb, expected) << row.text;
}

// The settings strings hold characters a test name may not have, so the row's position stands in.
// Combine varies its last generator fastest, so index 5 is row 5 / 2 = 2 with the second fill,
// named "2OnOnes".
std::string RowName(const ::testing::TestParamInfo<BuildCommDcbTest::ParamType>& info) {
    return std::to_string(info.index / 2) + FillName(std::get<1>(info.param));
}

// The positional form sets all six flow control fields, from its last field or its absence.
void NoFlow(DCB& d) {
    // fDsrSensitivity is left out on purpose: the positional form must not touch it, and the block
    // of ones would show it being cleared.
    d.fOutX = 0;
    d.fInX = 0;
    d.fOutxCtsFlow = 0;
    d.fOutxDsrFlow = 0;
    d.fDtrControl = DTR_CONTROL_ENABLE;
    d.fRtsControl = RTS_CONTROL_ENABLE;
}

// Starts from NoFlow because "x" also has to switch the CTS and DSR flow off and put DTR and RTS
// back to plain enable.
void XonXoff(DCB& d) {
    NoFlow(d);
    d.fOutX = 1;
    d.fInX = 1;
}

// NoFlow has to run first, as it would overwrite the DTR and RTS handshake values set below it.
// What remains of it here is the clearing of fOutX and fInX.
void Handshake(DCB& d) {
    NoFlow(d);
    d.fOutxCtsFlow = 1;
    d.fOutxDsrFlow = 1;
    d.fDtrControl = DTR_CONTROL_HANDSHAKE;
    d.fRtsControl = RTS_CONTROL_HANDSHAKE;
}

// The arguments follow the order of the positional string: baud, parity, data, stop.
void Line(DCB& d, DWORD baud, BYTE parity, BYTE data, BYTE stop) {
    d.BaudRate = baud;
    d.Parity = parity;
    d.ByteSize = data;
    d.StopBits = stop;
}

// A full positional string: the line and its flow setting.
std::function<void(DCB&)> Positional(DWORD baud, BYTE parity, BYTE data, BYTE stop,
                                     void (*flow)(DCB&) = NoFlow) {
    // Captures by value, since the lambda is stored in the row and runs long after Positional has
    // returned.
    return [=](DCB& d) {
        Line(d, baud, parity, data, stop);
        flow(d);
    };
}

// ValuesIn copies the rows, so the temporary list may end with this call. The fills must stay the
// last generator, because RowName relies on them varying fastest.
auto Rows(std::initializer_list<Parsed> rows) {
    return ::testing::Combine(::testing::ValuesIn(rows), kFills);
}

// Short speeds stand for full ones: 96 is 9600, 19 is 19200 and 12 is 1200. An empty or absent
// field leaves its part of the block alone, so "1200,,,1" keeps parity and data bits, and ",s"
// keeps even the speed. Flow control is the exception: it is written in every row, and a last
// comma with nothing after it counts as no flow.
INSTANTIATE_TEST_SUITE_P(PositionalFields, BuildCommDcbTest,
                         Rows({
                             {"9600,n,8,1", Positional(9600, NOPARITY, 8, ONESTOPBIT)},
                             {"96,e,7,2", Positional(9600, EVENPARITY, 7, TWOSTOPBITS)},
                             {"19,O,5,1.5", Positional(19200, ODDPARITY, 5, ONE5STOPBITS)},
                             {"115200",
                              [](DCB& d) {
                                  d.BaudRate = 115200;
                                  NoFlow(d);
                              }},
                             {"12",
                              [](DCB& d) {
                                  d.BaudRate = 1200;
                                  NoFlow(d);
                              }},
                             {"1200,,,1",
                              [](DCB& d) {
                                  d.BaudRate = 1200;
                                  d.StopBits = ONESTOPBIT;
                                  NoFlow(d);
                              }},
                             {",s",
                              [](DCB& d) {
                                  d.Parity = SPACEPARITY;
                                  NoFlow(d);
                              }},
                             {"9600,n,8,1,x", Positional(9600, NOPARITY, 8, ONESTOPBIT, XonXoff)},
                             {"9600,n,8,1,P", Positional(9600, NOPARITY, 8, ONESTOPBIT, Handshake)},
                             {"9600,n,8,1,", Positional(9600, NOPARITY, 8, ONESTOPBIT)},
                         }),
                         RowName);

// Baud 110 brings two stop bits unless the string names the stop bits itself.
INSTANTIATE_TEST_SUITE_P(StopBitsAt110, BuildCommDcbTest,
                         Rows({
                             {"11",
                              [](DCB& d) {
                                  // 11 is the short form of 110 and brings the two stop bits just
                                  // as the full number does.
                                  d.BaudRate = 110;
                                  d.StopBits = TWOSTOPBITS;
                                  NoFlow(d);
                              }},
                             {"110,s",
                              [](DCB& d) {
                                  d.BaudRate = 110;
                                  d.Parity = SPACEPARITY;
                                  // Naming the parity does not stop the default; only a stop field
                                  // does, as in the next row.
                                  d.StopBits = TWOSTOPBITS;
                                  NoFlow(d);
                              }},
                             {"11,n,8,1", Positional(110, NOPARITY, 8, ONESTOPBIT)},
                             {"baud=110",
                              [](DCB& d) {
                                  // No NoFlow here: the keyword form leaves the flow fields alone
                                  // when no keyword names them.
                                  d.BaudRate = 110;
                                  d.StopBits = TWOSTOPBITS;
                              }},
                             {"baud=11 stop=1",
                              [](DCB& d) {
                                  d.BaudRate = 110;
                                  d.StopBits = ONESTOPBIT;
                              }},
                         }),
                         RowName);

// Any decimal speed is taken as written; whether a device runs it is SetCommState's question.
INSTANTIATE_TEST_SUITE_P(AnySpeed, BuildCommDcbTest,
                         Rows({
                             {"0,M,7,1,P", Positional(0, MARKPARITY, 7, ONESTOPBIT, Handshake)},
                             {"4000000000,O,7,1.5,X",
                              Positional(4000000000U, ODDPARITY, 7, ONE5STOPBITS, XonXoff)},
                             {"baud=0",
                              [](DCB& d) {
                                  // Zero is stored like any other number. The one stop bit comes
                                  // from the keyword form's default, not from the string.
                                  d.BaudRate = 0;
                                  d.StopBits = ONESTOPBIT;
                              }},
                             {"BAUD=4000000000",
                              [](DCB& d) {
                                  // Above 2147483647, the largest signed 32-bit value, yet within
                                  // a DWORD, so parsing into a signed int would fail this row.
                                  d.BaudRate = 4000000000U;
                                  d.StopBits = ONESTOPBIT;
                              }},
                         }),
                         RowName);

// Blanks may stand around every positional field and comma, and between keywords.
INSTANTIATE_TEST_SUITE_P(Blanks, BuildCommDcbTest,
                         Rows({
                             {"30 ,E, 5,1.5", Positional(300, EVENPARITY, 5, ONE5STOPBITS)},
                             {"12 , o , 7 , 1", Positional(1200, ODDPARITY, 7, ONESTOPBIT)},
                             {"96,N,8,1 , x ", Positional(9600, NOPARITY, 8, ONESTOPBIT, XonXoff)},
                             {"  2400 , e , 7 , 1 ", Positional(2400, EVENPARITY, 7, ONESTOPBIT)},
                             {"baud=9600   data=7 ",
                              [](DCB& d) {
                                  // Several blanks between keywords count as one break, and one
                                  // after the last keyword is allowed.
                                  d.BaudRate = 9600;
                                  d.ByteSize = 7;
                                  d.StopBits = ONESTOPBIT;
                              }},
                         }),
                         RowName);

// The prefix leaves no trace in the block. It may be in either case, may have blanks before and
// after its colon, and may do without the colon if a blank follows the number, as in "com12
// baud=38400". The row with "to=on" expects nothing but its stop bits, since that keyword has no
// field in a DCB.
INSTANTIATE_TEST_SUITE_P(PortPrefix, BuildCommDcbTest,
                         Rows({
                             {"COM1:9600,o,8,1", Positional(9600, ODDPARITY, 8, ONESTOPBIT)},
                             {"com3: 57600,M,6,2", Positional(57600, MARKPARITY, 6, TWOSTOPBITS)},
                             {"COM1  :19,M,5,1", Positional(19200, MARKPARITY, 5, ONESTOPBIT)},
                             {"COM1  :    57600,S,6,2,x",
                              Positional(57600, SPACEPARITY, 6, TWOSTOPBITS, XonXoff)},
                             {"COM1  :to=on stop=1.5", [](DCB& d) { d.StopBits = ONE5STOPBITS; }},
                             {"COM1 : xon=on odsr=off",
                              [](DCB& d) {
                                  // One xon keyword drives both directions, fOutX and fInX.
                                  d.fOutX = 1;
                                  d.fInX = 1;
                                  d.fOutxDsrFlow = 0;
                                  d.StopBits = ONESTOPBIT;
                              }},
                             {"com12 baud=38400",
                              [](DCB& d) {
                                  d.BaudRate = 38400;
                                  d.StopBits = ONESTOPBIT;
                              }},
                         }),
                         RowName);

// The keyword form changes what it names, and the stop bits whether it names them or not.
INSTANTIATE_TEST_SUITE_P(
    Keywords, BuildCommDcbTest,
    Rows({
        {"baud=9600 parity=N data=8 stop=1",
         [](DCB& d) { Line(d, 9600, NOPARITY, 8, ONESTOPBIT); }},
        {"Baud=115200 Parity=O Data=8",
         [](DCB& d) {
             d.BaudRate = 115200;
             d.Parity = ODDPARITY;
             d.ByteSize = 8;
             // ONESTOPBIT is zero, so the block of ones is the one that proves the default gets
             // written.
             d.StopBits = ONESTOPBIT;
         }},
        {"PaRiTy=s Data=7 DTR=on",
         [](DCB& d) {
             d.Parity = SPACEPARITY;
             d.ByteSize = 7;
             // "on" is plain enable; the handshake value needs "hs".
             d.fDtrControl = DTR_CONTROL_ENABLE;
             d.StopBits = ONESTOPBIT;
         }},
        {"COM1:baud=38400 data=8",
         [](DCB& d) {
             d.BaudRate = 38400;
             d.ByteSize = 8;
             d.StopBits = ONESTOPBIT;
         }},
        {"COM2: BAUD=19 PARITY=e DATA=7 STOP=1.5 xon=on octs=off odsr=on dtr=hs rts=tg "
         "idsr=on to=on",
         [](DCB& d) {
             // This row names every keyword, so each one is seen to reach its own field. Here "to"
             // is again accepted without an edit, and 19 is short for 19200 in this form too.
             Line(d, 19200, EVENPARITY, 7, ONE5STOPBITS);
             d.fOutX = 1;
             d.fInX = 1;
             d.fOutxCtsFlow = 0;
             d.fOutxDsrFlow = 1;
             d.fDtrControl = DTR_CONTROL_HANDSHAKE;
             // "tg" is valid for rts alone; "dtr=tg" is among the refused strings.
             d.fRtsControl = RTS_CONTROL_TOGGLE;
             d.fDsrSensitivity = 1;
         }},
        {"octs=on rts=hs",
         [](DCB& d) {
             d.fOutxCtsFlow = 1;
             d.fRtsControl = RTS_CONTROL_HANDSHAKE;
             d.StopBits = ONESTOPBIT;
         }},
        {"dtr=off rts=off idsr=off",
         [](DCB& d) {
             // Disable is zero for both controls, so these edits only show on the block of ones.
             d.fDtrControl = DTR_CONTROL_DISABLE;
             d.fRtsControl = RTS_CONTROL_DISABLE;
             d.fDsrSensitivity = 0;
             d.StopBits = ONESTOPBIT;
         }},
        {"to=off", [](DCB& d) { d.StopBits = ONESTOPBIT; }},
    }),
    RowName);

// Needs a tuple type of its own because a refused string has no edits to carry, and so a name
// function of its own as well.
class BuildCommDcbRefusalTest
    : public ::testing::TestWithParam<std::tuple<const char*, unsigned char>> {};

TEST_P(BuildCommDcbRefusalTest, FailsAndLeavesTheBlockAsItWas) {
    const auto& [text, fill] = GetParam();
    DCB dcb = Filled(fill);
    // Cleared so that an EINVAL left by an earlier call cannot pass for this one's.
    errno = 0;
    EXPECT_FALSE(BuildCommDCBA(text, &dcb)) << text;
    EXPECT_EQ(errno, EINVAL);
    // Guards against fields being stored while parsing: the block may change only once the whole
    // string has proved good.
    EXPECT_EQ(dcb, Filled(fill)) << text;
}

std::string RefusalName(const ::testing::TestParamInfo<BuildCommDcbRefusalTest::ParamType>& info) {
    return std::to_string(info.index / 2) + FillName(std::get<1>(info.param));
}

// Keeps the fills last, as Rows does, for the same index arithmetic in RefusalName.
auto Refused(std::initializer_list<const char*> texts) {
    return ::testing::Combine(::testing::ValuesIn(texts), kFills);
}

// Many rows sit just past a limit: 4294967296 is 2^32, one more than a DWORD holds, and 4 and 9
// data bits lie on either side of the accepted 5 to 8. Stop bits are matched as text, so "1.0"
// fails although "1" and "1.5" pass. A keyword given twice is refused rather than letting the last
// one win.
INSTANTIATE_TEST_SUITE_P(
    MalformedFields, BuildCommDcbRefusalTest,
    Refused({"", "   ", "-9600", "9600x", "4294967296", "99999999999", "9600,q,8,1", "9600,n,9,1",
             "9600,n,4,1", "9600,n,8,3", "9600,n,8,1.0", "9600,n,8,1,z", "9600,n,8,1,x,1",
             "9600 n 8 1", "9600,n,8,1 x",
             // A bad field late in the string must not let the early ones through.
             "19200,e,7,1,q", "baud=19200 parity=e data=9", "baud=", "speed=9600",
             "baud=9600 baud=4800", "xon=maybe", "rts=hs2", "dtr=tg", "stop=1.0", "parity=none",
             "data=8 =1"}),
    RefusalName);

// No blank before the first keyword or around "="; keywords are parted by blanks only; and
// the two forms do not mix.
INSTANTIATE_TEST_SUITE_P(KeywordSyntax, BuildCommDcbRefusalTest,
                         Refused({" baud=9600", "baud= 9600", "baud =9600", "baud = 9600",
                                  "baud=9600,data=8", "9600,n,8,1 xon=on", "baud=9600 9600,n,8,1"}),
                         RefusalName);

// A port number of zero is refused, however many zeros it has, and so is a prefix with no settings
// after it. "COM19600,n,8,1" has neither colon nor blank to end the port number. The last row
// shows that a blank may not come before the prefix, though one may come before a positional
// speed.
INSTANTIATE_TEST_SUITE_P(PortPrefix, BuildCommDcbRefusalTest,
                         Refused({"COM0:baud=115200", "COM0:9600,N,8,1", "com00 baud=9600", "COM1",
                                  "COM1:", "COM1 :", "com:9600", "COM19600,n,8,1",
                                  " COM1:9600,n,8,1"}),
                         RefusalName);

TEST(BuildCommDcbArgumentsTest, NullArgumentsFail) {
    // Filled with ones so that a block zeroed before the null text is noticed would show.
    DCB dcb = Filled(0xFF);
    EXPECT_FALSE(BuildCommDCBA(nullptr, &dcb));
    EXPECT_EQ(dcb, Filled(0xFF));
    EXPECT_FALSE(BuildCommDCBA("9600", nullptr));
}

} // namespace
