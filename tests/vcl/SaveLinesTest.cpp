// Saving lines to a file, as the memo's context menu does, and a write past the file-size limit
// that fails instead of ending the process.
#include "SaveLines.h"
#include "GuiTest.h"

#include "vcl/StdCtrls.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/resource.h>

namespace {

constexpr int Cap = 1000000; // the memo's lines at most

String Numbered(int Index) {
    return "Receive [0x" + std::to_string(Index) + "]" + String(Index % 5, ' ');
}

String Utf8Text(int Index) {
    static const char* const Lines[] = {"Caf\xC3\xA9 \xE2\x82\xAC 5", "\xE6\x97\xA5\xE6\x9C\xAC",
                                        "", "\ttabbed", "\xF0\x9F\x92\xB6 last"};
    return Lines[Index];
}

// Past 100,000 characters, of three bytes each, so that it crosses the writer's buffer too.
String LongLine(int) {
    String line;
    for (int i = 0; i < 100001; ++i)
        line += "\xE2\x82\xAC";
    return line;
}

String FileText(const String& Path) {
    std::ifstream file(Path, std::ios::binary);
    return String(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class SaveLinesTest : public GuiTest {
protected:
    String PathOf(const char* Name) const {
        return QDir(Folder.path()).filePath(Name).toStdString();
    }

    QTemporaryDir Folder;
};

struct SavedRow {
    const char* Name;
    int Added;
    String (*Line)(int Index);
};

class SaveLinesRows : public SaveLinesTest, public testing::WithParamInterface<SavedRow> {};

// The memo's lines as they are held, each followed by "\n", in place of a longer file's text.
TEST_P(SaveLinesRows, WritesEachLineFollowedByALineFeed) {
    const SavedRow& row = GetParam();
    TMemo memo(nullptr);
    for (int i = 0; i < row.Added; ++i)
        memo.Lines()->Add(row.Line(i));
    String expected;
    for (int i = std::max(0, row.Added - Cap); i < row.Added; ++i)
        expected += row.Line(i) + "\n";
    const String path = PathOf("log.txt");
    std::ofstream(path) << String(expected.size() + 1000, 'o');

    SaveLinesAs(*memo.Lines(), path);

    const String written = FileText(path);
    EXPECT_EQ(written.size(), expected.size());
    const auto differ =
        std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
    EXPECT_TRUE(written == expected)
        << "first difference at byte " << (differ.first - written.begin());
}

INSTANTIATE_TEST_SUITE_P(Lines, SaveLinesRows,
                         testing::Values(SavedRow{"Empty", 0, Numbered},
                                         SavedRow{"Utf8Text", 5, Utf8Text},
                                         SavedRow{"ALinePast100000Characters", 1, LongLine},
                                         SavedRow{"TheMemoAtItsCap", Cap + 5, Numbered}),
                         [](const auto& Info) { return Info.param.Name; });

TEST_F(SaveLinesTest, AFileInAMissingFolderCannotBeCreated) {
    TStringList lines;
    lines.Add("Receive [0x80]");
    const String path = PathOf("missing/log.txt");
    try {
        SaveLinesAs(lines, path);
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& E) {
        EXPECT_EQ(E.Message(), "Cannot create file " + path);
    }
}

// A file-size limit for the writes of the process, as `ulimit -f` sets it, with the signal that a
// write past it raises ignored, as the application has it; both are put back afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t Bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &FSignal);
        getrlimit(RLIMIT_FSIZE, &FLimit);
        rlimit limited = FLimit;
        limited.rlim_cur = std::min(Bytes, FLimit.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FLimit);
        sigaction(SIGXFSZ, &FSignal, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FLimit{};
    struct sigaction FSignal {};
};

TEST_F(SaveLinesTest, AWritePastTheFileSizeLimitRaisesAWriteErrorAndKeepsWhatWasWritten) {
    TStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines.Add(Numbered(i));
    const String path = PathOf("log.txt");
    constexpr rlim_t Limit = 10001;
    const FileSizeLimit limit(Limit);
    try {
        SaveLinesAs(lines, path);
        ADD_FAILURE() << "saved";
    } catch (const EWriteError& E) {
        EXPECT_EQ(E.Message(), "Cannot write file " + path + ": " + std::strerror(EFBIG));
    }
    EXPECT_EQ(std::filesystem::file_size(path), Limit);
}

TEST_F(SaveLinesTest, TheApplicationIgnoresTheSignalOfAWritePastTheFileSizeLimit) {
    std::signal(SIGXFSZ, SIG_DFL);
    Application->Initialize();
    struct sigaction now {};
    sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

} // namespace
