// The message boxes as Windows shows them: the application's title, the text (with the further
// text under it), the stop icon for an exception. The box is read as it opens, from its
// WM_INITDIALOG, and dismissed with a message, so no test waits on the clock.
#include "MessagePump.h"
#include "WinApi.h"
#include "WinText.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <thread>

namespace {

constexpr int MessageBoxTextId = 0xFFFF;

struct TShownBox {
    // What is done once the box is open; without it, its button is pressed at once.
    std::function<void(HWND Box)> OnOpen;
    int Count = 0;
    String Title;
    String Text;
    bool HasIcon = false;
};

TShownBox shownBox;
HHOOK boxHook = nullptr;

// An icon shown: a box without one may keep an empty icon control.
BOOL CALLBACK FindIcon(HWND Child, LPARAM Found) {
    wchar_t className[16] = {};
    GetClassNameW(Child, className, 16);
    if (lstrcmpiW(className, L"Static") == 0 &&
        (GetWindowLongW(Child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(Child, STM_GETICON, 0, 0) != 0)
        *reinterpret_cast<bool*>(Found) = true;
    return TRUE;
}

String TextOf(HWND Window) {
    wchar_t text[512] = {};
    const int length = GetWindowTextW(Window, text, 512);
    return FromWide(text, static_cast<std::size_t>(length));
}

// Reads the box once its dialog is set up, then presses its button.
LRESULT CALLBACK OnMessageReturned(int Code, WPARAM W, LPARAM L) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(L);
    if (Code == HC_ACTION && sent->message == WM_INITDIALOG) {
        ++shownBox.Count;
        shownBox.Title = TextOf(sent->hwnd);
        shownBox.Text = TextOf(GetDlgItem(sent->hwnd, MessageBoxTextId));
        EnumChildWindows(sent->hwnd, FindIcon, reinterpret_cast<LPARAM>(&shownBox.HasIcon));
        if (shownBox.OnOpen)
            shownBox.OnOpen(sent->hwnd);
        else
            PostMessageW(sent->hwnd, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(boxHook, Code, W, L);
}

struct TBoxCase {
    const char* Name;
    std::function<void()> Show;
    String Text;
    bool HasIcon;
};

void PrintTo(const TBoxCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class MessageBoxTest : public testing::Test {
protected:
    TApplicationStateGuard applicationState;

    MessageBoxTest() {
        UseApplication();
        shownBox = {};
        Application->SetTitle("Vadrel \xE2\x80\x93 Console");
        boxHook =
            SetWindowsHookExW(WH_CALLWNDPROCRET, OnMessageReturned, nullptr, GetCurrentThreadId());
    }
    ~MessageBoxTest() override {
        UnhookWindowsHookEx(boxHook);
        Application->SetTitle("");
    }
};

class MessageBoxTextTest : public MessageBoxTest, public testing::WithParamInterface<TBoxCase> {};

TEST_P(MessageBoxTextTest, ShowsTheTextUnderTheApplicationsTitle) {
    ASSERT_NE(boxHook, nullptr);
    GetParam().Show();
    EXPECT_EQ(shownBox.Count, 1);
    EXPECT_EQ(shownBox.Title, "Vadrel \xE2\x80\x93 Console");
    EXPECT_EQ(shownBox.Text, GetParam().Text);
    EXPECT_EQ(shownBox.HasIcon, GetParam().HasIcon);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxTextTest,
    testing::Values(TBoxCase{"AnExceptionGetsAPeriodAndTheStopIcon",
                             [] { Application->ShowException(Exception("Port lost")); },
                             "Port lost.", true},
                    TBoxCase{"AnExceptionEndingBelowThePeriodKeepsItsEnd",
                             [] { Application->ShowException(Exception("The COM1 open error !")); },
                             "The COM1 open error !", true},
                    TBoxCase{"AMessageHasNoIcon", [] { ShowMessage("Bill stacked \xE2\x82\xAC"); },
                             "Bill stacked \xE2\x82\xAC", false},
                    TBoxCase{"TheFurtherTextGoesUnderTheMessage",
                             [] { ShowMessage("comm.ini: line 2", "Name the port, as COM1."); },
                             "comm.ini: line 2\n\nName the port, as COM1.", false}),
    [](const testing::TestParamInfo<TBoxCase>& Info) { return String(Info.param.Name); });

// The box waits in a loop of its own; a thread's Synchronize reaches the window's thread there
// too, so a box shown from one hand-off does not hold up the next. The synchronized call presses
// the box's button; should it never run, a bounded wait presses it instead.
TEST_F(MessageBoxTest, AHandOffIsServedWhileABoxIsOpen) {
    ASSERT_NE(boxHook, nullptr);
    const DWORD windowThread = GetCurrentThreadId();
    DWORD servedOn = 0;
    HANDLE served = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread handingOver;
    std::atomic<HWND> openBox{nullptr}; // this process's box: others may be open on the desktop
    shownBox.OnOpen = [&](HWND Box) {
        openBox = Box;
        handingOver = std::thread([&, Box] {
            TThread::Synchronize([&] {
                servedOn = GetCurrentThreadId();
                SetEvent(served);
                PostMessageW(Box, WM_COMMAND, IDOK, 0);
            });
        });
    };
    std::thread watchdog([&] {
        if (WaitForSingleObject(served, 5000) != WAIT_OBJECT_0)
            PostMessageW(openBox.load(), WM_COMMAND, IDOK, 0);
    });
    ShowMessage("Waiting for the acceptor");
    watchdog.join();
    const bool wasServed = WaitForSingleObject(served, 0) == WAIT_OBJECT_0;
    if (handingOver.joinable()) {
        if (!wasServed)
            SetApplicationEnding(); // releases the waiting Synchronize
        handingOver.join();
    }
    CloseHandle(served);
    EXPECT_TRUE(wasServed);
    EXPECT_EQ(servedOn, windowThread);
}

} // namespace
