// Selecting and copying on Windows: Ctrl+A and Ctrl+C sent as key messages, the mouse with Shift,
// and the clipboard's text (CF_UNICODETEXT) for short and long selections; the context menu's
// entries as Windows shows them.
#include "MemoWindowThread.h"

#include "BackgroundWork.h"
#include "WinApi.h"
#include "WinText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::wstring ClipboardText() {
    std::wstring text;
    // A failed open gives a text that no test expects, so it is not mistaken for an empty
    // clipboard.
    if (!OpenClipboard(nullptr))
        return L"<clipboard not opened>";
    // The handle stays the clipboard's: its text is copied while locked and before the clipboard
    // is closed, and the handle is not freed here.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void PutOnClipboard(const std::wstring& Text) {
    // The clipboard takes movable memory, and the text needs room for its null: "before" takes
    // seven characters.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (Text.size() + 1) * sizeof(wchar_t));
    std::wcscpy(static_cast<wchar_t*>(GlobalLock(memory)), Text.c_str());
    GlobalUnlock(memory);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Once this succeeds the system owns the memory, so it must not be freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// A key with Ctrl held, as the thread's keyboard state tells it.
void SendWithControl(HWND Window, WPARAM Key) {
    // SetKeyboardState replaces the whole table, so it is read first and only Ctrl's entry is
    // changed.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE before = keys[VK_CONTROL];
    // The high bit of an entry marks the key as held down.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    // Sent, not posted: the key is handled before this call returns, while Ctrl still counts as
    // held. A posted key would be handled after the state is put back.
    SendMessageW(Window, WM_KEYDOWN, Key, 0);
    keys[VK_CONTROL] = before;
    SetKeyboardState(keys);
}

// Each line ends in the UTF-8 bytes of the euro sign, so a copy also shows whether text outside
// ASCII survives.
String Numbered(int Index) {
    return "Send [" + std::to_string(Index) + "] \xE2\x82\xAC";
}

// Both ends are included, and a break stands between lines but not after the last: Joined(0, 2)
// has two breaks, Joined(3, 3) none.
std::wstring Joined(int First, int Last) {
    std::wstring text;
    for (int i = First; i <= Last; ++i)
        text += (i > First ? L"\r\n" : L"") + ToWide(Numbered(i));
    return text;
}

struct CopyRow {
    const char* Name;
    int Lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its
// bytes.
void PrintTo(const CopyRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class MemoCopyTest : public testing::TestWithParam<CopyRow> {};

// A long copy is joined on a thread and reaches the clipboard once the work is handed back.
TEST_P(MemoCopyTest, CtrlAAndCtrlCPutAllLinesOnTheClipboard) {
    TMemoRig rig;
    for (int i = 0; i < GetParam().Lines; ++i)
        rig.Memo->Lines()->Add(Numbered(i));
    // A known text goes first, so that a copy that does nothing cannot pass on what an earlier
    // test left behind.
    PutOnClipboard(L"before");
    SendWithControl(rig.View().Handle(), 'A');
    SendWithControl(rig.View().Handle(), 'C');
    // Until the work is handed back, the clipboard may still hold "before".
    ASSERT_TRUE(PumpUntil([] { return WorkOnItsWay() == 0; }));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of up to 70000 lines.
    EXPECT_TRUE(ClipboardText() == Joined(0, GetParam().Lines - 1));
}

INSTANTIATE_TEST_SUITE_P(Rows, MemoCopyTest,
                         testing::Values(CopyRow{"ThreeLines", 3},
                                         CopyRow{"PastWhatIsJoinedAtOnce", 70000}),
                         [](const auto& Info) { return Info.param.Name; });

TEST(MemoSelectTest, AClickAndAShiftClickSelectTheLinesBetween) {
    TMemoRig rig;
    for (int i = 0; i < 5; ++i)
        rig.Memo->Lines()->Add(Numbered(i));
    // The clicks below go by pixel position, so the view must have taken in the added lines first.
    ASSERT_TRUE(rig.CaughtUp());
    const HWND view = rig.View().Handle();
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 6));
    SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(10, 6));
    EXPECT_EQ(rig.View().SelectionAnchor(), 0);
    EXPECT_EQ(rig.View().SelectionCaret(), 0);
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(10, 190));
    SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(10, 190));
    EXPECT_EQ(rig.View().SelectionAnchor(), 0);
    EXPECT_EQ(rig.View().SelectionCaret(), 4); // below the last line: the last line
    rig.View().RunCommand(TMemoView::cmCopy);
    EXPECT_TRUE(ClipboardText() == Joined(0, 4));
}

TEST(MemoSelectTest, ALaterCopyWinsOverALongOneOnItsWay) {
    TMemoRig rig;
    for (int i = 0; i < 70000; ++i)
        rig.Memo->Lines()->Add(Numbered(i));
    rig.View().RunCommand(TMemoView::cmSelectAll);
    rig.View().RunCommand(TMemoView::cmCopy);
    // No messages are pumped between the two copies, so the click changes the selection before the
    // long copy's work can be handed back through the queue.
    SendMessageW(rig.View().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 6));
    rig.View().RunCommand(TMemoView::cmCopy);
    ASSERT_TRUE(PumpUntil([] { return WorkOnItsWay() == 0; }));
    // The view was not waited for before the click, so the line under it is not fixed; the test
    // asks the view which one was hit.
    const auto clicked = static_cast<int>(rig.View().SelectionAnchor());
    EXPECT_TRUE(ClipboardText() == Joined(clicked, clicked));
}

// The menu as Windows shows it: its entries' texts and which of them can be chosen.
struct TShownMenu {
    std::vector<std::string> Entries; // "-" for a separator; "(grayed)" after one that cannot
    std::chrono::steady_clock::time_point GiveUp; // a menu not shown by then is a fault
};

// A timer callback has no parameter for the caller's data, so the test passes its result object
// through this pointer. It must be set before the timer starts.
TShownMenu* shownMenu = nullptr;

BOOL CALLBACK FindShownMenu(HWND Window, LPARAM Found) {
    wchar_t name[16] = {};
    GetClassNameW(Window, name, 16);
    if (std::wstring(name) != L"#32768" || !IsWindowVisible(Window))
        return TRUE;
    *reinterpret_cast<HWND*>(Found) = Window;
    return FALSE;
}

// The menu window that this thread shows. Other tests run beside this one on the same desktop,
// and a menu of theirs (the first that FindWindow finds, as likely as ours) has a handle that
// names no menu in this process.
HWND ThisThreadsMenuWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownMenu, reinterpret_cast<LPARAM>(&found));
    return found;
}

void ReadEntries(HMENU Menu, std::vector<std::string>& Entries) {
    for (int i = 0; i < GetMenuItemCount(Menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(Menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        const UINT state = GetMenuState(Menu, static_cast<UINT>(i), MF_BYPOSITION);
        Entries.push_back((state & MF_SEPARATOR)
                              ? "-"
                              : FromWide(text) + ((state & MF_GRAYED) ? " (grayed)" : ""));
    }
}

void CALLBACK ReadShownMenu(HWND, UINT, UINT_PTR Timer, DWORD) {
    const HWND window = ThisThreadsMenuWindow();
    if (window)
        ReadEntries(reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0)),
                    shownMenu->Entries);
    else if (std::chrono::steady_clock::now() < shownMenu->GiveUp)
        return;
    else
        shownMenu->Entries.push_back("<no menu shown by this thread>");
    KillTimer(nullptr, Timer);
    EndMenu();
}

struct MenuRow {
    const char* Name;
    const char* SaveAsCaption;
    bool Selected;
    std::vector<std::string> Entries;
};

void PrintTo(const MenuRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class MemoMenuTest : public testing::TestWithParam<MenuRow> {};

// Shown by the menu key's WM_CONTEXTMENU (at -1, -1), read while it is open, then closed.
TEST_P(MemoMenuTest, OffersCopySelectAllAndSaveAs) {
    TMemoRig rig;
    rig.Memo->SetSaveAsCaption(GetParam().SaveAsCaption);
    rig.Memo->Lines()->Add("one");
    if (GetParam().Selected)
        rig.View().RunCommand(TMemoView::cmSelectAll);
    TShownMenu shown{{}, std::chrono::steady_clock::now() + std::chrono::seconds(20)};
    shownMenu = &shown;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, ReadShownMenu);
    SendMessageW(rig.View().Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(rig.View().Handle()),
                 MAKELPARAM(-1, -1));
    KillTimer(nullptr, timer);
    shownMenu = nullptr;
    EXPECT_EQ(shown.Entries, GetParam().Entries);
}

// The selection decides only whether Copy is grayed; an empty caption leaves out both the
// separator and the save entry.
INSTANTIATE_TEST_SUITE_P(
    Rows, MemoMenuTest,
    testing::Values(
        MenuRow{"NothingSelected", "", false, {"Copy\tCtrl+C (grayed)", "Select All\tCtrl+A"}},
        MenuRow{"Selected", "", true, {"Copy\tCtrl+C", "Select All\tCtrl+A"}},
        MenuRow{"WithSaveAs",
                "Save Log As...",
                true,
                {"Copy\tCtrl+C", "Select All\tCtrl+A", "-", "Save Log As..."}}),
    [](const auto& Info) { return Info.param.Name; });

} // namespace
