// Loading a memo's lines from a file without holding the window's thread: the lines shown are
// those of the synchronous load, lines added meanwhile follow them, a later change of the lines
// wins over a load on its way, and a file that cannot be opened is refused at the call.
#include "FormTest.h"
#include "WorkOnItsWay.h"

#include "vcl/StdCtrls.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

Lines LinesOf(const TStrings& Strings) {
    Lines lines;
    for (int i = 0; i < Strings.Count(); ++i)
        lines.push_back(Strings.Strings(i));
    return lines;
}

Lines operator+(Lines A, const Lines& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Numbered lines of Width characters, each followed by Break.
std::string Numbered(int Count, std::size_t Width, const std::string& Break = "\r\n") {
    std::string text;
    for (int n = 0; n < Count; ++n) {
        std::string line = std::to_string(n);
        text += line + std::string(Width - std::min(Width, line.size()), '.') + Break;
    }
    return text;
}

// 200,000 lines ended by CR LF, lone CR and lone LF by turns, blank ones among them, one of
// 100,000 characters and one with a NUL, the last without a break.
std::string MixedLines() {
    const char* const breaks[] = {"\r\n", "\r", "\n", "\n\n", "\r\r\n"};
    std::string text;
    for (int n = 0; n < 200000; ++n)
        text += "line " + std::to_string(n) + breaks[n % 5];
    text += std::string(100000, 'L') + "\r\n";
    text += std::string("a NUL \0 in a line\n", 18);
    return text + "the last line";
}

std::string Utf16Le(const std::string& Latin1) {
    std::string bytes;
    for (const char c : Latin1)
        bytes += std::string{c, '\0'};
    return bytes;
}

// The helpers are public: the rows of the tables below act through them.
class MemoLoadTest : public FormTest {
public:
    std::string Write(const char* Name, const std::string& Bytes) const {
        const std::string path = QDir(Folder.path()).filePath(Name).toStdString();
        std::ofstream(path, std::ios::binary) << Bytes;
        return path;
    }

    // Loads the file into Memo; each call of its Loaded is recorded in Told.
    void Load(const std::string& Path) {
        Memo->LoadLinesFromFile(Path, [this](const String& Text) { Told.push_back(Text); });
    }

    bool WaitUntilTold(std::size_t Calls) {
        return QTest::qWaitFor([&] { return Told.size() >= Calls; }, 60000);
    }

    // What the file shows as the memo's synchronous load shows it: its lines, its text and what
    // standard error is told.
    struct TShown {
        Lines Shown;
        std::string Text;
        std::string Said;
    };
    TShown SynchronousLoad(const std::string& Path) {
        auto* memo = Place<TMemo>(0, 0, 100, 100);
        testing::internal::CaptureStderr();
        memo->Lines()->LoadFromFile(Path);
        const std::string said = testing::internal::GetCapturedStderr();
        return {LinesOf(*memo->Lines()), memo->Lines()->Text(), said};
    }

    QTemporaryDir Folder;
    TMemo* Memo = Place<TMemo>(0, 0, 300, 200);
    std::vector<String> Told;
};

struct FileRow {
    const char* Name;
    std::function<std::string()> Bytes;
    bool AtOnce = false; // small enough to be read within the call
};

void PrintTo(const FileRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

const FileRow Files[] = {
    {"AShortFileAtOnce", [] { return std::string("one\r\ntwo\rthree\nfour"); }, true},
    {"MixedBreaksALongLineAndANul", MixedLines},
    {"MoreLinesThanTheMemoKeeps", [] { return Numbered(1000100, 7, "\n"); }},
    {"LongerThanTheLimit", [] { return Numbered(180000, 99); }},
    {"Utf16WithoutAMark", [] { return Utf16Le(Numbered(20000, 8)); }},
    {"Latin1", [] { return Numbered(20000, 8) + "Caf\xE9"; }},
};

class MemoLoadFileTest : public MemoLoadTest, public testing::WithParamInterface<FileRow> {};

TEST_P(MemoLoadFileTest, ShowsWhatTheSynchronousLoadShows) {
    const std::string path = Write("readme.txt", GetParam().Bytes());
    const TShown expected = SynchronousLoad(path);
    Memo->Lines()->Add("old");

    testing::internal::CaptureStderr();
    Load(path);
    EXPECT_EQ(LinesOf(*Memo->Lines()), GetParam().AtOnce ? expected.Shown : Lines{"old"})
        << "the lines as the call returns";
    ASSERT_TRUE(WaitUntilTold(1));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected.Said);
    EXPECT_TRUE(LinesOf(*Memo->Lines()) == expected.Shown)
        << Memo->Lines()->Count() << " lines, expected " << expected.Shown.size();
    EXPECT_TRUE(Told == std::vector<String>{expected.Text}) << "Loaded gets the text once";
}

INSTANTIATE_TEST_SUITE_P(Files, MemoLoadFileTest, testing::ValuesIn(Files),
                         [](const testing::TestParamInfo<FileRow>& Info) {
                             return std::string(Info.param.Name);
                         });

TEST_F(MemoLoadTest, LinesAddedWhileItLoadsFollowItsLines) {
    const std::string path = Write("readme.txt", MixedLines());
    const TShown file = SynchronousLoad(path);
    Form->Show();
    Memo->SetScrollBars(ssVertical);
    Memo->Lines()->Add("old");

    Load(path);
    Memo->Lines()->Add("during 1");
    Memo->Lines()->Add("during 2");
    EXPECT_EQ(LinesOf(*Memo->Lines()), (Lines{"old", "during 1", "during 2"}))
        << "meanwhile the memo goes on as before";
    ASSERT_TRUE(WaitUntilTold(1));
    EXPECT_TRUE(LinesOf(*Memo->Lines()) == (file.Shown + Lines{"during 1", "during 2"}));
    EXPECT_TRUE(Told[0] == file.Text) << "the text of the file's lines only";
    Memo->Lines()->Add("after");
    EXPECT_EQ(Memo->Lines()->Strings(Memo->Lines()->Count() - 1), "after");
    LetViewsCatchUp();
    const QScrollBar* bar = static_cast<QAbstractScrollArea*>(Memo->Widget())->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << "the view shows the last line";
}

struct LaterChangeRow {
    const char* Name;
    // Changes the memo's lines while the load is on its way; the lines it leaves.
    std::function<Lines(MemoLoadTest& Test)> Change;
};

void PrintTo(const LaterChangeRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class MemoLoadLaterChangeTest : public MemoLoadTest,
                                public testing::WithParamInterface<LaterChangeRow> {};

// The load on its way tells its Loaded at once, with no text, and its lines never arrive.
TEST_P(MemoLoadLaterChangeTest, WinsOverTheLoadOnItsWay) {
    const std::string path = Write("readme.txt", MixedLines());
    Memo->Lines()->Add("old");

    Load(path);
    const Lines left = GetParam().Change(*this);
    ASSERT_FALSE(Told.empty());
    EXPECT_EQ(Told[0], "") << "the dropped load is told at once";
    Memo->Lines()->Add("after");
    ASSERT_TRUE(ServeWorkOnItsWay());
    EXPECT_TRUE(LinesOf(*Memo->Lines()) == (left + Lines{"after"}))
        << Memo->Lines()->Count() << " lines";
}

const LaterChangeRow LaterChanges[] = {
    {"Clear",
     [](MemoLoadTest& T) {
         T.Memo->Lines()->Clear();
         return Lines{};
     }},
    {"SetText",
     [](MemoLoadTest& T) {
         T.Memo->Lines()->SetText("set\r\ntext");
         return Lines{"set", "text"};
     }},
    {"LoadFromFile",
     [](MemoLoadTest& T) {
         T.Memo->Lines()->LoadFromFile(T.Write("other.txt", "other\r\n"));
         return Lines{"other"};
     }},
    {"AnotherLongFile",
     [](MemoLoadTest& T) {
         const std::string other = T.Write("other.txt", Numbered(100000, 20));
         T.Load(other);
         return T.SynchronousLoad(other).Shown;
     }},
    {"AShortFile",
     [](MemoLoadTest& T) {
         T.Load(T.Write("other.txt", "short\r\nfile"));
         return Lines{"short", "file"};
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, MemoLoadLaterChangeTest, testing::ValuesIn(LaterChanges),
                         [](const testing::TestParamInfo<LaterChangeRow>& Info) {
                             return std::string(Info.param.Name);
                         });

struct RefusedRow {
    const char* Name;
    std::function<std::string(const MemoLoadTest& Test)> Path;
};

void PrintTo(const RefusedRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class MemoLoadRefusedTest : public MemoLoadTest, public testing::WithParamInterface<RefusedRow> {};

// Raised by the call, the lines kept and Loaded never called; a load on its way goes on.
TEST_P(MemoLoadRefusedTest, RaisesTheOpenErrorAtOnce) {
    const std::string onItsWay = Write("readme.txt", MixedLines());
    const TShown file = SynchronousLoad(onItsWay);
    Load(onItsWay);
    const std::string path = GetParam().Path(*this);

    testing::internal::CaptureStderr();
    try {
        Memo->LoadLinesFromFile(path, [](const String&) { ADD_FAILURE() << "told"; });
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Cannot open file " + path);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Told.empty());
    ASSERT_TRUE(WaitUntilTold(1));
    EXPECT_TRUE(LinesOf(*Memo->Lines()) == file.Shown) << "the load on its way is shown";
}

const RefusedRow Refused[] = {
    {"Missing",
     [](const MemoLoadTest& T) { return T.Folder.filePath("missing.txt").toStdString(); }},
    {"AFolder", [](const MemoLoadTest& T) { return T.Folder.path().toStdString(); }},
    // A regular file whose start cannot be read.
    {"AReadThatFails", [](const MemoLoadTest&) { return std::string("/proc/self/mem"); }},
};

INSTANTIATE_TEST_SUITE_P(Files, MemoLoadRefusedTest, testing::ValuesIn(Refused),
                         [](const testing::TestParamInfo<RefusedRow>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
