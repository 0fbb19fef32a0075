// The Readme command with bad "readme.txt" files: junk, NULs, 50 MB, lines of 100,000 characters,
// lone CRs, blank lines, a folder. The log shows the file line by line, or the open error is shown
// and the log kept; either way the console goes on handling what the device sends.
#include "ConsoleRig.h"
#include "Junk.h"

#include <QElapsedTimer>

#include <filesystem>
#include <functional>

namespace {

struct ReadmeCase {
    const char* Name;
    std::function<std::string()> Text; // none: "readme.txt" is a folder
    std::function<Lines()> Shown;      // none: the open error is shown and the log kept
};

void PrintTo(const ReadmeCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

std::function<std::string()> Literal(std::string Text) {
    return [Text] { return Text; };
}

std::function<Lines()> Expect(Lines Shown) {
    return [Shown] { return Shown; };
}

Lines JunkLines() {
    Lines lines;
    for (unsigned n = 1; n <= 20; ++n)
        lines.push_back(JunkLine(60, n));
    return lines;
}

std::string Joined(const Lines& Of) {
    std::string text;
    for (const std::string& line : Of)
        text += line + "\r\n";
    return text;
}

// About 50 MB: numbered lines of 100 characters.
Lines FiftyMegabytesOfLines() {
    Lines lines;
    for (int n = 0; n < 500000; ++n) {
        std::string line = std::to_string(n);
        lines.push_back(line + std::string(100 - line.size(), '.'));
    }
    return lines;
}

const ReadmeCase Cases[] = {
    {"OneLine", Literal("only line"), Expect({"only line"})},
    {"OneLineWithItsBreak", Literal("only line\r\n"), Expect({"only line"})},
    {"TwoLines", Literal("first\r\nsecond"), Expect({"first", "second"})},
    {"BlankLinesOnly", Literal("\r\n\r\n"), Expect({"", ""})},
    {"LoneCarriageReturns", Literal("a\rb\rc\r"), Expect({"a", "b", "c"})},
    {"MixedBreaks", Literal("a\r\r\nb\n\nc"), Expect({"a", "", "b", "", "c"})},
    {"NulEndsTheText", Literal(std::string("a\r\nb\0c\r\nd", 9)), Expect({"a", "b"})},
    {"Junk", [] { return Joined(JunkLines()); }, JunkLines},
    {"LinesOf100000Characters",
     Literal(std::string(100000, 'x') + "\r\n" + std::string(100000, 'y')),
     Expect({std::string(100000, 'x'), std::string(100000, 'y')})},
    {"FiftyMegabytes", [] { return Joined(FiftyMegabytesOfLines()); }, FiftyMegabytesOfLines},
    {"AFolder", nullptr, nullptr},
};

class ReadmeFileTest : public ConsoleRig, public testing::WithParamInterface<ReadmeCase> {
protected:
    ReadmeFileTest() {
        WithReadme = static_cast<bool>(GetParam().Text);
        if (WithReadme)
            Readme = GetParam().Text();
    }

    // Serves the event loop until the log holds Count lines. With a log this long the window's
    // thread may take longer over a batch than Settle waits for, in the slower builds above all.
    void WaitForLogLines(int Count) {
        QElapsedTimer waited;
        waited.start();
        while (Form1->Memo1->Lines()->Count() < Count && waited.elapsed() < 60000)
            Serve(std::chrono::milliseconds(10));
    }
};

TEST_P(ReadmeFileTest, ShowsItLineByLineOrTheOpenErrorAndGoesOn) {
    if (!WithReadme)
        std::filesystem::create_directory("readme.txt"); // the console works in its folder
    Device({0x2F});
    Click(Form1->BitBtn4);
    Lines expected = GetParam().Shown ? GetParam().Shown() : Lines{"Receive [0x2F]"};
    expected.push_back("Receive [0x11]");
    Device({0x11});
    WaitForLogLines(static_cast<int>(expected.size()));

    EXPECT_TRUE(Log() == expected) << "the log holds " << Log().size() << " lines";
    if (GetParam().Shown) {
        EXPECT_TRUE(Boxes->Boxes().empty());
        return;
    }
    ASSERT_EQ(Boxes->Boxes().size(), 1u);
    EXPECT_EQ(Boxes->Boxes()[0].Text, "Cannot open file readme.txt.");
}

INSTANTIATE_TEST_SUITE_P(Files, ReadmeFileTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<ReadmeCase>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
