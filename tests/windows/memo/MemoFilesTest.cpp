// The memo's files on Windows: its lines saved through the context menu's save box and by
// SaveLinesAs, and LoadLinesFromFile of a small file (at once) and a big one (on a thread).
#include "MemoWindowThread.h"

#include "BackgroundWork.h"
#include "SaveLines.h"
#include "WinApi.h"
#include "WinText.h"

#include "vcl/Classes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test a memo and a folder on disk. The process id in the folder's name keeps test
// processes running side by side apart; the folder goes with all its files when the test ends.
class MemoFilesTest : public testing::Test {
protected:
    MemoFilesTest()
        : FFolder(fs::temp_directory_path() /
                  ("ba-memo-" + std::to_string(GetCurrentProcessId()))) {
        fs::create_directories(FFolder);
    }
    ~MemoFilesTest() override { fs::remove_all(FFolder); }

    String Path(const char* Name) const { return FromWide((FFolder / Name).wstring()); }

    // Binary mode keeps line breaks as they are on disk, so tests can tell "\n" from "\r\n". A
    // file that cannot be opened reads as empty.
    static String FileText(const String& Path) {
        std::ifstream file(fs::path(ToWide(Path)), std::ios::binary);
        return String(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // The temporary stream closes at the end of the statement, so the file is complete when this
    // returns.
    void Write(const String& Path, const String& Bytes) const {
        std::ofstream(fs::path(ToWide(Path)), std::ios::binary) << Bytes;
    }

    TMemoRig Rig;

private:
    fs::path FFolder;
};

// The index is written in decimal despite the 0x: 12 gives "[0x12]". The last two bytes are an e
// with an acute accent in UTF-8.
String Numbered(int Index) {
    return "Receive [0x" + std::to_string(Index) + "] \xC3\xA9";
}

// The save box of this thread, answered with a file name.
std::wstring chosenPath;

// Called for each window of the thread: TRUE goes on to the next one, FALSE ends the search once
// the box is answered.
BOOL CALLBACK AnswerSaveBox(HWND Window, LPARAM Answered) {
    wchar_t name[16] = {};
    GetClassNameW(Window, name, 16);
    // #32770 is the window class of dialogs; one not yet visible is left for a later tick.
    if (std::wstring(name) != L"#32770" || !IsWindowVisible(Window))
        return TRUE;
    SetDlgItemTextW(Window, 0x47C, chosenPath.c_str()); // the file name's box
    // Posted, so that the dialog's own loop handles OK after this callback and the search have
    // returned.
    PostMessageW(Window, WM_COMMAND, IDOK, 0);
    *reinterpret_cast<bool*>(Answered) = true;
    return FALSE;
}

void CALLBACK LookForSaveBox(HWND, UINT, UINT_PTR Timer, DWORD) {
    bool answered = false;
    EnumThreadWindows(GetCurrentThreadId(), AnswerSaveBox, reinterpret_cast<LPARAM>(&answered));
    // Until a box was answered the timer goes on; afterwards it must stop, or the next tick could
    // answer again.
    if (answered)
        KillTimer(nullptr, Timer);
}

TEST_F(MemoFilesTest, SaveAsWritesTheLinesToTheFileChosenInTheSaveBox) {
    Rig.Memo->SetSaveAsCaption("Save Log As...");
    for (int i = 0; i < 3; ++i)
        Rig.Memo->Lines()->Add(Numbered(i));
    const String path = Path("log \xE2\x82\xAC.txt");
    chosenPath = ToWide(path);
    // Started before the command, since the save box holds up RunCommand and its message loop runs
    // the callback.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, LookForSaveBox);
    Rig.View().RunCommand(TMemoView::cmSaveAs);
    KillTimer(nullptr, timer);
    EXPECT_EQ(FileText(path), Numbered(0) + "\n" + Numbered(1) + "\n" + Numbered(2) + "\n");
}

TEST_F(MemoFilesTest, SaveLinesAsReplacesAFileAndRefusesAMissingFolder) {
    const String path = Path("log.txt");
    // The old text is longer than the new one, so a file that was not cut short would show a
    // leftover tail.
    Write(path, "a much longer text than the lines saved");
    TStringList lines;
    lines.Add("one");
    lines.Add("");
    SaveLinesAs(lines, path);
    EXPECT_EQ(FileText(path), "one\n\n");
    const String missing = Path("missing\\log.txt");
    try {
        SaveLinesAs(lines, missing);
        ADD_FAILURE() << "saved";
    } catch (const EFCreateError& E) {
        EXPECT_EQ(E.Message(), "Cannot create file " + missing);
    }
}

// Numbered's lines with their breaks make 370 bytes for 20 lines and over 1.8 million for 100000,
// so the two rows fall on either side of the limit.
struct LoadRow {
    const char* Name;
    int Lines; // a file of more than 64 KiB is read on a thread
};

void PrintTo(const LoadRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class MemoLoadTest : public MemoFilesTest, public testing::WithParamInterface<LoadRow> {};

TEST_P(MemoLoadTest, ShowsTheFilesLinesAndHandsOverItsText) {
    String text;
    for (int i = 0; i < GetParam().Lines; ++i)
        text += Numbered(i) + "\r\n";
    const String path = Path("readme.txt");
    Write(path, text);
    // This line must be gone afterwards: the count checked below has no room for it.
    Rig.Memo->Lines()->Add("before");
    bool loaded = false;
    String loadedText;
    Rig.Memo->LoadLinesFromFile(path, [&](const String& Text) {
        loaded = true;
        loadedText = Text;
    });
    // Both are waited for, as the callback writes to locals of this test and the lines are checked
    // right after.
    ASSERT_TRUE(PumpUntil([&] { return loaded && WorkOnItsWay() == 0; }));
    EXPECT_EQ(loadedText, text);
    ASSERT_EQ(Rig.Memo->Lines()->Count(), GetParam().Lines);
    EXPECT_EQ(Rig.Memo->Lines()->Strings(GetParam().Lines - 1), Numbered(GetParam().Lines - 1));
    ASSERT_TRUE(Rig.CaughtUp());
    // A load leaves the first line in sight, unlike an Add, which shows the last.
    EXPECT_EQ(Rig.View().TopLine(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, MemoLoadTest,
                         testing::Values(LoadRow{"Small", 20}, LoadRow{"Big", 100000}),
                         [](const auto& Info) { return Info.param.Name; });

TEST_F(MemoFilesTest, AMissingFileOrAFolderIsRefusedAtOnce) {
    Rig.Memo->Lines()->Add("kept");
    // Path("") names the test's folder itself, which exists but cannot be read as a file.
    for (const String& path : {Path("missing.txt"), Path("")}) {
        testing::internal::CaptureStderr();
        EXPECT_THROW(Rig.Memo->LoadLinesFromFile(path), EFOpenError) << path;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("memo_wine_tests: "),
                  std::string::npos);
    }
    // A refused load leaves the lines already held untouched.
    EXPECT_EQ(Rig.Memo->Lines()->Count(), 1);
}

} // namespace
