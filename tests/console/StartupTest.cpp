// Start-up with every kind of "comm.ini" and "BILLVALUE.TXT": the message shown, the switch
// captions, whether the link comes up, and how the process ends. Each case runs the start-up
// probe in a folder of its own, next to a pseudo-terminal that plays the device.
#include "StartupRun.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace std::chrono_literals;

// A file's bytes, with @PORT@ standing for the device's path.
using FileText = std::optional<std::string>;

struct Message {
    std::string Icon; // "stop" or "none"
    std::string Text;
    friend bool operator==(const Message&, const Message&) = default;
};

struct StartupCase {
    const char* Name;
    FileText CommIni;
    FileText BillValues;
    std::vector<Message> Messages;
    std::vector<std::string> Captions; // empty when the process ends before the window exists
    bool Linked;
    int Credit;
    int ExitCode;
};

void PrintTo(const StartupCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

std::vector<std::string> Designed() {
    std::vector<std::string> captions;
    for (int n = 1; n <= 16; ++n)
        captions.push_back(std::to_string(n));
    return captions;
}

// The designed captions with the first ones replaced.
std::vector<std::string> CaptionsFrom(const std::vector<std::string>& First) {
    std::vector<std::string> captions = Designed();
    std::copy(First.begin(), First.end(), captions.begin());
    return captions;
}

std::vector<std::string> Values(int Count) {
    std::vector<std::string> values;
    for (int n = 1; n <= Count; ++n)
        values.push_back(std::to_string(n * 10));
    return values;
}

std::string Lines(const std::vector<std::string>& Lines, const std::string& Break) {
    std::string text;
    for (const std::string& line : Lines)
        text += line + Break;
    return text;
}

const std::string CommIni = "[Port]\r\nPort=@PORT@\r\nBaud=1200,n,8,1\r\n";
const std::string SixteenValues = Lines(Values(16), "\r\n");
const Message CommIniMissing{"stop", "Cannot open file comm.ini."};
const Message OpenError{"none", "The COM1 open error !"};

const StartupCase Cases[] = {
    {"BothFiles", CommIni, SixteenValues, {}, CaptionsFrom(Values(16)), true, 0, 0},
    {"CommIniMissing", std::nullopt, SixteenValues, {CommIniMissing}, Designed(), false, 7, 0},
    {"BothMissing", std::nullopt, std::nullopt, {CommIniMissing}, Designed(), false, 7, 0},
    {"CommIniEmpty",
     "",
     SixteenValues,
     {{"stop", "List index out of bounds (1)"}},
     Designed(),
     false,
     7,
     0},
    {"CommIniOneLine",
     "[Port]\r\n",
     SixteenValues,
     {{"stop", "List index out of bounds (1)"}},
     Designed(),
     false,
     7,
     0},
    {"CommIniTwoLines",
     "[Port]\r\nPort=@PORT@\r\n",
     SixteenValues,
     {{"stop", "List index out of bounds (2)"}},
     Designed(),
     false,
     7,
     0},
    {"BillValuesMissing",
     CommIni,
     std::nullopt,
     {{"stop", "Cannot open file BILLVALUE.TXT."}},
     Designed(),
     false,
     0,
     0},
    {"ThreeBillValues",
     "[Port]\rPort=@PORT@\rBaud=1200,n,8,1\r",
     Lines(Values(3), "\r\n"),
     {},
     CaptionsFrom(Values(3)),
     true,
     0,
     0},
    {"TwentyBillValues",
     CommIni,
     Lines(Values(20), "\r\n"),
     {},
     CaptionsFrom(Values(16)),
     true,
     0,
     0},
    {"TrailingBlanks", CommIni, "5 \r\n10  \r\n", {}, CaptionsFrom({"5 ", "10  "}), true, 0, 0},
    {"LineFeedsOnly", CommIni, Lines(Values(16), "\n"), {}, CaptionsFrom(Values(16)), true, 0, 0},
    {"CarriageReturnsOnly",
     CommIni,
     Lines(Values(16), "\r"),
     {},
     CaptionsFrom(Values(16)),
     true,
     0,
     0},
    {"NoFinalLineBreak",
     CommIni,
     "10\r\n20\r\n30",
     {},
     CaptionsFrom({"10", "20", "30"}),
     true,
     0,
     0},
    {"NulEndsTheText",
     CommIni,
     std::string("10\r\n20\r\n30\0\r\n40\r\n", 16),
     {},
     CaptionsFrom({"10", "20", "30"}),
     true,
     0,
     0},
    {"OtherLinesHoldAnything",
     "\xFF garbage\nPort=@PORT@\nBaud=1200,n,8,1\n[more]\nPort=COM9\n",
     SixteenValues,
     {},
     CaptionsFrom(Values(16)),
     true,
     0,
     0},
    {"LineTwoOfFiveCharacters",
     "[Port]\r\nPort=\r\nBaud=1200,n,8,1\r\n",
     SixteenValues,
     {OpenError},
     {},
     false,
     0,
     1},
    {"MissingDevice",
     "[Port]\r\nPort=/nonexistent/COM3\r\nBaud=1200,n,8,1\r\n",
     SixteenValues,
     {OpenError},
     {},
     false,
     0,
     1},
};

std::vector<Message> MessagesOf(const ProbeReport& Report) {
    std::vector<Message> messages;
    for (const ProbeBox& box : Report.Boxes)
        messages.push_back({box.Icon, box.Text});
    return messages;
}

class StartupTest : public testing::TestWithParam<StartupCase> {
protected:
    void Write(const char* Name, const FileText& Text) {
        if (Text)
            Run.Write(Name, *Text);
    }

    StartupRun Run{GetParam().Name};
};

TEST_P(StartupTest, ShowsItsMessagesSetsTheCaptionsAndLinksOrNot) {
    const StartupCase& expected = GetParam();
    Write("comm.ini", expected.CommIni);
    Write("BILLVALUE.TXT", expected.BillValues);

    const std::optional<int> exitCode = Run.Probe(60s);
    ASSERT_TRUE(exitCode) << "start-up did not end";
    const ProbeReport& report = Run.Report();

    EXPECT_EQ(*exitCode, expected.ExitCode);
    EXPECT_EQ(MessagesOf(report), expected.Messages);
    for (const ProbeBox& box : report.Boxes)
        EXPECT_EQ(box.Title, "") << "the application's title is empty";
    EXPECT_EQ(report.Captions, expected.Captions);
    if (expected.Captions.empty())
        return; // the process ended before the window existed
    EXPECT_EQ(report.Link, expected.Linked ? "up" : "down");
    EXPECT_EQ(report.Credit, std::to_string(expected.Credit));
    if (expected.Linked) {
        const termios settings = Run.Device.LineSettings();
        EXPECT_EQ(cfgetospeed(&settings), B1200) << "the settings reached the port";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, StartupTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<StartupCase>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
