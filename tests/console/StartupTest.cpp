// Start-up with every kind of "comm.ini" and "BILLVALUE.TXT", good and bad (folders, junk, NULs,
// huge files, huge lines, numbers past 32 bits, signs, blanks, lone CRs): the message shown, the
// switch captions, whether the link comes up and how the process ends, never a crash or a hang.
// Each case runs the start-up probe in a folder of its own, next to a pseudo-terminal that plays
// the device.
#include "Junk.h"
#include "StartupRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

using namespace std::chrono_literals;
using Captions = std::vector<std::string>;

// A file of the start-up folder: its bytes (made when the case runs, as some are large), with
// @PORT@ standing for the device's path; or a folder, a FIFO or a link of that name; or nothing
// at all.
struct File {
    enum { Absent, Folder, Fifo, Link, Text } Kind;
    std::function<std::string()> Bytes; // for a link, its target
};

File Absent() {
    return {File::Absent, nullptr};
}
File Folder() {
    return {File::Folder, nullptr};
}
File Fifo() {
    return {File::Fifo, nullptr};
}
File LinkTo(std::string Target) {
    return {File::Link, [Target] { return Target; }};
}
File Literal(std::string Bytes) {
    return {File::Text, [Bytes] { return Bytes; }};
}
File Made(std::function<std::string()> Make) {
    return {File::Text, std::move(Make)};
}

struct Message {
    std::string Icon; // "stop" or "none"
    std::string Text;
    friend bool operator==(const Message&, const Message&) = default;
    friend void PrintTo(const Message& M, std::ostream* Out) {
        *Out << M.Icon << " \"" << M.Text << "\"";
    }
};

struct StartupCase {
    const char* Name;
    File CommIni;
    File BillValues;
    std::vector<Message> Messages;
    std::function<Captions()> Expected; // none when the process ends before the window exists
    bool Linked;
    int ExitCode;
    // Where a case is about them: the credit display, and the line speed the settings give.
    std::optional<int> Credit = std::nullopt;
    std::optional<speed_t> Speed = std::nullopt;
    // A link of this name beside the files, to the device.
    const char* DeviceLink = nullptr;
};

void PrintTo(const StartupCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

Captions JunkLines() {
    Captions lines;
    for (unsigned n = 1; n <= 16; ++n)
        lines.push_back(JunkLine(40 + n, n));
    return lines;
}

std::string Joined(const Captions& Lines, const std::string& Break) {
    std::string text;
    for (const std::string& line : Lines)
        text += line + Break;
    return text;
}

Captions Designed() {
    Captions captions;
    for (int n = 1; n <= 16; ++n)
        captions.push_back(std::to_string(n));
    return captions;
}

// The designed captions with the first ones replaced.
std::function<Captions()> From(std::function<Captions()> First) {
    return [First] {
        Captions captions = Designed();
        const Captions first = First();
        std::copy(first.begin(), first.end(), captions.begin());
        return captions;
    };
}

std::function<Captions()> From(Captions First) {
    return From([First] { return First; });
}

// 10, 20, ... Count values.
Captions Tens(int Count) {
    Captions values;
    for (int n = 1; n <= Count; ++n)
        values.push_back(std::to_string(n * 10));
    return values;
}

constexpr std::size_t FiftyMegabytes = 50u << 20;
const std::string PortLine = "Port=@PORT@\r\n";
const std::string SettingsLine = "Baud=9600,n,8,1\r\n";
const std::string GoodCommIni = "[Port]\r\n" + PortLine + SettingsLine;
// At 1200 baud, so that a case can see that the settings reached the port.
const std::string CommIni1200 = "[Port]\r\nPort=@PORT@\r\nBaud=1200,n,8,1\r\n";
const std::string SixteenTens = Joined(Tens(16), "\r\n");
const Captions Values = {"10",   "20",    "50",    "100",   "200", "500", "1000", "2000",
                         "5000", "10000", "20000", "50000", "1",   "2",   "5",    "99999"};
const File GoodBillValues = Literal(Joined(Values, "\r\n"));
const Message CommIniMissing{"stop", "Cannot open file comm.ini."};
const Message OpenError{"none", "The COM1 open error !"};

Message Stop(const std::string& Text) {
    return {"stop", Text};
}

// ASCII text as UTF-16 without a byte-order mark, as some Windows editors save it.
std::string Utf16(const std::string& Ascii, bool BigEndian) {
    std::string text;
    for (const char c : Ascii) {
        text += BigEndian ? '\0' : c;
        text += BigEndian ? c : '\0';
    }
    return text;
}

File CommIniWithSettings(const std::string& Settings) {
    return Literal("[Port]\r\n" + PortLine + "Baud=" + Settings + "\r\n");
}

// The box for a control character (0x00 to 0x1F, 0x7F) in the value of line Line of comm.ini.
Message ControlCharacterIn(int Line, unsigned char Code) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", Code);
    return Stop("Line " + std::to_string(Line) + " of comm.ini holds the control character " +
                code + ".");
}

// The first control character of Text.
unsigned char FirstControlCharacter(const std::string& Text) {
    const auto control = std::find_if(Text.begin(), Text.end(), [](char C) {
        return static_cast<unsigned char>(C) < 0x20 || static_cast<unsigned char>(C) == 0x7F;
    });
    return static_cast<unsigned char>(Text.at(static_cast<std::size_t>(control - Text.begin())));
}

const std::string JunkPortLine = JunkLine(300, 3);

const StartupCase Cases[] = {
    // Good files and the common faults.
    {"BothFiles",
     Literal(CommIni1200),
     Literal(SixteenTens),
     {},
     From(Tens(16)),
     true,
     0,
     0,
     B1200},
    {"CommIniMissing", Absent(), Literal(SixteenTens), {CommIniMissing}, Designed, false, 0, 0},
    {"BothMissing", Absent(), Absent(), {CommIniMissing}, Designed, false, 0, 0},
    {"CommIniEmpty",
     Literal(""),
     Literal(SixteenTens),
     {Stop("List index out of bounds (1)")},
     Designed,
     false,
     0,
     0},
    {"CommIniOneLine",
     Literal("[Port]\r\n"),
     Literal(SixteenTens),
     {Stop("List index out of bounds (1)")},
     Designed,
     false,
     0,
     0},
    {"CommIniTwoLines",
     Literal("[Port]\r\nPort=@PORT@\r\n"),
     Literal(SixteenTens),
     {Stop("List index out of bounds (2)")},
     Designed,
     false,
     0,
     0},
    {"BillValuesMissing",
     Literal(CommIni1200),
     Absent(),
     {Stop("Cannot open file BILLVALUE.TXT.")},
     Designed,
     false,
     0,
     0},
    {"ThreeBillValues",
     Literal("[Port]\rPort=@PORT@\rBaud=1200,n,8,1\r"),
     Literal(Joined(Tens(3), "\r\n")),
     {},
     From(Tens(3)),
     true,
     0,
     0,
     B1200},
    {"TwentyBillValues",
     Literal(CommIni1200),
     Literal(Joined(Tens(20), "\r\n")),
     {},
     From(Tens(16)),
     true,
     0,
     0,
     B1200},
    {"TrailingBlanks",
     Literal(CommIni1200),
     Literal("5 \r\n10  \r\n"),
     {},
     From({"5 ", "10  "}),
     true,
     0,
     0,
     B1200},
    {"LineFeedsOnly",
     Literal(CommIni1200),
     Literal(Joined(Tens(16), "\n")),
     {},
     From(Tens(16)),
     true,
     0,
     0,
     B1200},
    {"CarriageReturnsOnly",
     Literal(CommIni1200),
     Literal(Joined(Tens(16), "\r")),
     {},
     From(Tens(16)),
     true,
     0,
     0,
     B1200},
    {"NoFinalLineBreak",
     Literal(CommIni1200),
     Literal("10\r\n20\r\n30"),
     {},
     From({"10", "20", "30"}),
     true,
     0,
     0,
     B1200},
    {"NulInALine",
     Literal(CommIni1200),
     Literal(std::string("10\r\n20\r\n30\0\r\n40\r\n", 16)),
     {},
     From({"10", "20", "30\xEF\xBF\xBD", "40"}),
     true,
     0,
     0,
     B1200},
    {"OtherLinesHoldAnything",
     Literal("\xFF garbage\nPort=@PORT@\nBaud=1200,n,8,1\n[more]\nPort=COM9\n"),
     Literal(SixteenTens),
     {},
     From(Tens(16)),
     true,
     0,
     0,
     B1200},
    {"LineTwoOfFiveCharacters",
     Literal("[Port]\r\nPort=\r\nBaud=1200,n,8,1\r\n"),
     Literal(SixteenTens),
     {OpenError},
     nullptr,
     false,
     1},
    // The port's path is its bytes: a name made on a Latin-1 system, which makes comm.ini no UTF-8,
    // opens the port, and the settings reach it.
    {"PortNamedInLatin1",
     Literal("[Port]\r\nPort=tty\xE9\r\nBaud=1200,n,8,1\r\n"),
     Literal(SixteenTens),
     {},
     From(Tens(16)),
     true,
     0,
     0,
     B1200,
     "tty\xE9"},
    // A control character in the port's path or its settings is named with its line; the port is
    // not opened. A tab counts: the settings know only the space as a blank.
    {"NulInThePortsPath",
     Literal("[Port]\r\nPort=@PORT@" + std::string(1, '\0') + "\r\nBaud=1200,n,8,1\r\n"),
     Literal(SixteenTens),
     {ControlCharacterIn(2, 0x00)},
     Designed,
     false,
     0},
    {"ControlByteInThePortsPath",
     Literal("[Port]\r\nPort=@PORT@\x01\r\nBaud=1200,n,8,1\r\n"),
     Literal(SixteenTens),
     {ControlCharacterIn(2, 0x01)},
     Designed,
     false,
     0},
    {"DeleteInTheSettings",
     CommIniWithSettings("1200,n,8,1\x7F"),
     Literal(SixteenTens),
     {ControlCharacterIn(3, 0x7F)},
     Designed,
     false,
     0},
    {"NulInTheJournalLine",
     Literal(std::string("[Port]\r\nPort=@PORT@\r\nBaud=1200,n,8,1\r\nJournal=a\0b.db\r\n", 54)),
     Literal(SixteenTens),
     {Stop("The Journal line of comm.ini holds the control character 0x00.")},
     Designed,
     false,
     0},
    {"NulInTheSettings",
     CommIniWithSettings(std::string("12\0"
                                     "00,n,8,1",
                                     11)),
     Literal(SixteenTens),
     {ControlCharacterIn(3, 0x00)},
     Designed,
     false,
     0},
    {"TabInTheSettings",
     CommIniWithSettings("1200,\tn,8,1"),
     Literal(SixteenTens),
     {ControlCharacterIn(3, 0x09)},
     Designed,
     false,
     0},
    // Lines that are not read may hold anything.
    {"NulInLineFour",
     Literal(CommIni1200 + std::string("[more]\0\r\n", 9)),
     Literal(SixteenTens),
     {},
     From(Tens(16)),
     true,
     0,
     0,
     B1200},
    {"MissingDevice",
     Literal("[Port]\r\nPort=/nonexistent/COM3\r\nBaud=1200,n,8,1\r\n"),
     Literal(SixteenTens),
     {OpenError},
     nullptr,
     false,
     1},
    // Bad files.
    {"CommIniIsAFolder",
     Folder(),
     GoodBillValues,
     {Stop("Cannot open file comm.ini.")},
     Designed,
     false,
     0},
    {"CommIniOfJunkOnOneLine",
     Made([] { return JunkLine(4096, 1); }),
     GoodBillValues,
     {Stop("List index out of bounds (1)")},
     Designed,
     false,
     0},
    // The NUL is one of the five characters that are never looked at.
    {"CommIniWithANulInLineTwo",
     Literal(std::string("[Port]\r\nPo\0rt=@PORT@\r\n", 21) + SettingsLine),
     GoodBillValues,
     {OpenError},
     nullptr,
     false,
     1},
    {"CommIniStartingWithANul",
     Literal(std::string("\0", 1) + GoodCommIni),
     GoodBillValues,
     {},
     From(Values),
     true,
     0},
    {"CommIniOfTwoLinesWithLoneCarriageReturns",
     Literal("[Port]\rPort=@PORT@\r"),
     GoodBillValues,
     {Stop("List index out of bounds (2)")},
     Designed,
     false,
     0},
    // Only the first MiB is read: the port's lines come after it.
    {"CommIniWithAFiftyMegabyteFirstLine",
     Made([] { return std::string(FiftyMegabytes, 'x') + "\r\n" + PortLine + SettingsLine; }),
     GoodBillValues,
     {Stop("List index out of bounds (1)")},
     Designed,
     false,
     0},
    {"CommIniIsAFifo",
     Fifo(),
     GoodBillValues,
     {Stop("Cannot open file comm.ini.")},
     Designed,
     false,
     0},
    {"CommIniIsALinkToDevZero",
     LinkTo("/dev/zero"),
     GoodBillValues,
     {Stop("Cannot open file comm.ini.")},
     Designed,
     false,
     0},
    {"CommIniOfThreeJunkLines",
     Made([] {
         return Joined({JunkLine(300, 2), JunkPortLine, JunkLine(300, 4)}, "\r\n");
     }),
     GoodBillValues,
     {ControlCharacterIn(2, FirstControlCharacter(JunkPortLine.substr(5)))},
     Designed,
     false,
     0},
    {"PortNameOf100000Characters",
     Literal("[Port]\r\nPort=" + std::string(100000, 'A') + "\r\n" + SettingsLine),
     GoodBillValues,
     {OpenError},
     nullptr,
     false,
     1},
    {"PortNameOfARegularFile",
     Literal("[Port]\r\nPort=BILLVALUE.TXT\r\n" + SettingsLine),
     GoodBillValues,
     {OpenError},
     nullptr,
     false,
     1},
    {"SettingsOf100000Characters",
     CommIniWithSettings(std::string(100000, '9')),
     GoodBillValues,
     {},
     From(Values),
     true,
     0},
    {"SettingsPast32Bits",
     CommIniWithSettings("99999999999999999999,n,8,1"),
     GoodBillValues,
     {},
     From(Values),
     true,
     0},
    {"SettingsWithASign",
     CommIniWithSettings("-9600,n,8,1"),
     GoodBillValues,
     {},
     From(Values),
     true,
     0},
    {"SettingsOfBlanks", CommIniWithSettings("     "), GoodBillValues, {}, From(Values), true, 0},
    {"BillValuesIsAFolder",
     Literal(GoodCommIni),
     Folder(),
     {Stop("Cannot open file BILLVALUE.TXT.")},
     Designed,
     false,
     0},
    {"BillValuesEmpty", Literal(GoodCommIni), Literal(""), {}, Designed, true, 0},
    {"BillValuesOfOneLine", Literal(GoodCommIni), Literal("7"), {}, From({"7"}), true, 0},
    {"BillValuesOfTwoLines",
     Literal(GoodCommIni),
     Literal("7\r\n8\r\n"),
     {},
     From({"7", "8"}),
     true,
     0},
    {"BillValuesIsAFifo",
     Literal(GoodCommIni),
     Fifo(),
     {Stop("Cannot open file BILLVALUE.TXT.")},
     Designed,
     false,
     0},
    {"BillValuesOfJunk",
     Literal(GoodCommIni),
     Made([] { return Joined(JunkLines(), "\n"); }),
     {},
     [] {
         Captions shown = JunkLines();
         for (std::string& line : shown)
             line = Latin1AsUtf8(line); // junk is no UTF-8
         return shown;
     },
     true,
     0},
    {"BillValuesStartingWithANul",
     Literal(GoodCommIni),
     Literal(std::string("\0", 1) + Joined(Values, "\r\n")),
     {},
     From([] {
         Captions shown = Values;
         shown[0] = "\xEF\xBF\xBD" + shown[0];
         return shown;
     }),
     true,
     0},
    {"BillValuesInUtf16LeWithoutAMark",
     Literal(GoodCommIni),
     Literal(Utf16(Joined(Values, "\r\n"), false)),
     {},
     From(Values),
     true,
     0},
    {"BillValuesInUtf16BeWithoutAMark",
     Literal(GoodCommIni),
     Literal(Utf16(Joined(Values, "\r\n"), true)),
     {},
     From(Values),
     true,
     0},
    {"BillValuesOfFiftyMegabytes",
     Literal(GoodCommIni),
     Made([] {
         std::string text = Joined(Values, "\r\n");
         while (text.size() < FiftyMegabytes)
             text += "123456789\r\n";
         return text;
     }),
     {},
     From(Values),
     true,
     0},
    {"BillValueOf100000Characters",
     Literal(GoodCommIni),
     Literal(std::string(100000, '7') + "\r\n8\r\n"),
     {},
     From({std::string(100000, '7'), "8"}),
     true,
     0},
    {"BillValueOfFiftyMegabytesOnOneLine",
     Literal(GoodCommIni),
     Made([] { return std::string(FiftyMegabytes, '5'); }),
     {},
     From([] { return Captions{std::string(1u << 20, '5')}; }), // its first MiB
     true,
     0},
    {"BillValuesPast32BitsSignedAndBlank",
     Literal(GoodCommIni),
     Literal("4294967296\r\n-2147483649\r\n+5\r\n-0\r\n  7\r\n8  \r\n\r\n \r\n\t9\r\n"),
     {},
     From({"4294967296", "-2147483649", "+5", "-0", "  7", "8  ", "", " ", "\t9"}),
     true,
     0},
    {"BillValuesWithLoneCarriageReturnsAndMixedBreaks",
     Literal(GoodCommIni),
     Literal("1\r2\r\r\n3\n\n4\n\r5"),
     {},
     From({"1", "2", "", "3", "", "4", "", "5"}),
     true,
     0},
};

std::vector<Message> MessagesOf(const ProbeReport& Report) {
    std::vector<Message> messages;
    for (const ProbeBox& box : Report.Boxes)
        messages.push_back({box.Icon, box.Text});
    return messages;
}

class StartupTest : public testing::TestWithParam<StartupCase> {
protected:
    void Put(const char* Name, const File& F) {
        if (F.Kind == File::Folder)
            Run.MakeFolder(Name);
        if (F.Kind == File::Fifo)
            Run.MakeFifo(Name);
        if (F.Kind == File::Link)
            Run.MakeLink(Name, F.Bytes());
        if (F.Kind == File::Text)
            Run.Write(Name, F.Bytes());
    }

    StartupRun Run{GetParam().Name};
};

TEST_P(StartupTest, ShowsItsMessagesSetsTheCaptionsAndLinksOrNot) {
    const StartupCase& expected = GetParam();
    Put("comm.ini", expected.CommIni);
    Put("BILLVALUE.TXT", expected.BillValues);
    if (expected.DeviceLink)
        Run.MakeLink(expected.DeviceLink, Run.Device.SlavePath());

    const std::optional<int> exitCode = Run.Probe(120s);
    ASSERT_TRUE(exitCode) << "start-up did not end";
    const ProbeReport& report = Run.Report();

    EXPECT_EQ(*exitCode, expected.ExitCode);
    EXPECT_EQ(MessagesOf(report), expected.Messages);
    for (const ProbeBox& box : report.Boxes)
        EXPECT_EQ(box.Title, "") << "the application's title is empty";
    if (!expected.Expected) {
        EXPECT_TRUE(report.Captions.empty()) << "the process ended before the window existed";
        return;
    }
    EXPECT_TRUE(report.Captions == expected.Expected()) << "the switch captions";
    EXPECT_EQ(report.Link, expected.Linked ? "up" : "down");
    if (expected.Credit) {
        EXPECT_EQ(report.Credit, std::to_string(*expected.Credit));
    }
    if (expected.Speed) {
        const termios settings = Run.Device.LineSettings();
        EXPECT_EQ(cfgetospeed(&settings), *expected.Speed) << "the settings reached the port";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, StartupTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<StartupCase>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
