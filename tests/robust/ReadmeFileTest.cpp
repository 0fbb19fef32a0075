// The Readme command with bad "readme.txt" files: junk, NULs, 50 MB, a 2 GiB sparse file, lines of
// 100,000 characters and one of 8 MiB, lone CRs, blank lines, text in UTF-8, UTF-16 and Latin-1, a
// folder, a FIFO, a link to /dev/zero. The log shows the file line by line (its first 16 MiB), or
// the open error is shown and the log kept; either way the console goes on answering the device
// at once, and its memory stays bounded.
#include "ConsoleRig.h"
#include "Junk.h"
#include "SanitizedBuild.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

namespace {

struct ReadmeCase {
    const char* Name;
    std::function<void()> Put;    // makes "readme.txt" in the console's folder
    std::function<Lines()> Shown; // none: the open error is shown and the log kept
};

void PrintTo(const ReadmeCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

void WriteReadme(const std::string& Text) {
    std::ofstream("readme.txt", std::ios::binary) << Text;
}

std::function<void()> Literal(std::string Text) {
    return [Text] { WriteReadme(Text); };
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

// Junk is no UTF-8, so it is shown as Latin-1.
Lines ShownJunk() {
    Lines lines = JunkLines();
    for (std::string& line : lines)
        line = Latin1AsUtf8(line);
    return lines;
}

std::string Joined(const Lines& Of) {
    std::string text;
    for (const std::string& line : Of)
        text += line + "\r\n";
    return text;
}

constexpr std::size_t ShownBytes = 16u << 20;
const std::string Replacement = "\xEF\xBF\xBD"; // a NUL of the file, in UTF-8

// About 50 MB: numbered lines of 100 characters.
Lines FiftyMegabytesOfLines() {
    Lines lines;
    for (int n = 0; n < 500000; ++n) {
        std::string line = std::to_string(n);
        lines.push_back(line + std::string(100 - line.size(), '.'));
    }
    return lines;
}

// The lines of the first 16 MiB of the fifty megabytes: the last of them cut where the limit is.
Lines FirstSixteenMebibytes() {
    Lines lines;
    std::size_t bytes = 0;
    for (std::string& line : FiftyMegabytesOfLines()) {
        if (bytes + line.size() > ShownBytes) {
            lines.push_back(line.substr(0, ShownBytes - bytes));
            return lines;
        }
        bytes += line.size() + 2;
        lines.push_back(std::move(line));
        if (bytes >= ShownBytes)
            return lines;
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
    {"NulInALine", Literal(std::string("a\r\nb\0c\r\nd", 9)),
     Expect({"a", "b" + Replacement + "c", "d"})},
    {"Junk", [] { WriteReadme(Joined(JunkLines())); }, ShownJunk},
    {"LinesOf100000Characters",
     Literal(std::string(100000, 'x') + "\r\n" + std::string(100000, 'y')),
     Expect({std::string(100000, 'x'), std::string(100000, 'y')})},
    {"FiftyMegabytesShowTheirFirstSixteenMebibytes",
     [] { WriteReadme(Joined(FiftyMegabytesOfLines())); }, FirstSixteenMebibytes},
    {"OneLineOfEightMebibytes", Literal(std::string(8u << 20, 'x')),
     [] { return Lines{std::string(8u << 20, 'x')}; }},
    {"SparseTwoGibibytes",
     [] {
         WriteReadme("first\r\nsecond\r\n");
         std::filesystem::resize_file("readme.txt", std::uintmax_t{2} << 30);
     },
     [] { // the NULs that follow are read up to the limit, each a U+FFFD
         std::string nuls;
         for (std::size_t n = ShownBytes - 15; n > 0; --n)
             nuls += Replacement;
         return Lines{"first", "second", nuls};
     }},
    {"Utf8", Literal("Caf\xC3\xA9\r\n\xE2\x82\xAC 5"), Expect({"Caf\xC3\xA9", "\xE2\x82\xAC 5"})},
    {"Utf8WithByteOrderMark",
     Literal("\xEF\xBB\xBF"
             "Caf\xC3\xA9"),
     Expect({"Caf\xC3\xA9"})},
    {"Utf16LittleEndian",
     Literal(std::string("\xFF\xFE"
                         "C\0a\0f\0\xE9\0\r\0\n\0"
                         "5\0",
                         16)),
     Expect({"Caf\xC3\xA9", "5"})},
    {"Utf16BigEndian",
     Literal(std::string("\xFE\xFF\0"
                         "C\0a\0f\0\xE9\0\r\0\n\0"
                         "5",
                         16)),
     Expect({"Caf\xC3\xA9", "5"})},
    {"Latin1", Literal("Caf\xE9\r\n\xA3 5"), Expect({"Caf\xC3\xA9", "\xC2\xA3 5"})},
    {"AFolder", [] { std::filesystem::create_directory("readme.txt"); }, nullptr},
    {"AFifo", [] { ASSERT_EQ(::mkfifo("readme.txt", 0600), 0); }, nullptr},
    {"ALinkToDevZero", [] { std::filesystem::create_symlink("/dev/zero", "readme.txt"); }, nullptr},
};

// What a read-me may cost the process at most, the test's own copy of the expected lines included.
// The sanitizers pad or shadow every block, and AddressSanitizer holds freed memory back (256 MiB
// by default), so their builds get room for that on top: still far below what reading a 2 GiB
// file or /dev/zero whole would take.
#if BA_SANITIZED_BUILD
constexpr std::size_t MemoryBound = std::size_t{1536} << 20;
#else
constexpr std::size_t MemoryBound = std::size_t{512} << 20;
#endif

// The most memory the process has held so far.
std::size_t PeakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:"))
            return std::stoul(line.substr(6)) * 1024;
    return 0;
}

class ReadmeFileTest : public ConsoleRig, public testing::WithParamInterface<ReadmeCase> {
protected:
    // Serves the event loop until the log holds Expected. A big file is read off the window's
    // thread: until its lines are shown the log holds its earlier lines and those logged since,
    // as many perhaps.
    bool WaitForLog(const Lines& Expected) {
        return ServeUntil(
            [&] {
                return Form1->Memo1->Lines()->Count() == static_cast<int>(Expected.size()) &&
                       Log() == Expected;
            },
            std::chrono::seconds(60));
    }
};

TEST_P(ReadmeFileTest, ShowsItLineByLineOrTheOpenErrorAndGoesOn) {
    GetParam().Put(); // the console works in its folder
    Device({0x2F});
    Click(Form1->BitBtn4);
    Lines expected = GetParam().Shown ? GetParam().Shown() : Lines{"Receive [0x2F]"};
    expected.insert(expected.end(), {"Receive [0x80]", "Send      [0x02]"});
    Device({0x80});
    EXPECT_TRUE(WaitForLog(expected)) << "the log holds " << Log().size() << " lines";
    EXPECT_EQ(Wire(), Bytes{0x02}) << "the power-up report is answered";
    EXPECT_LT(PeakMemory(), MemoryBound);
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
