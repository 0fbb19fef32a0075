// The message boxes as Windows shows them: the application's title, the text (with the further
// text under it), the stop icon for an exception. The box is read as it opens, from its
// WM_INITDIALOG, and dismissed with a message, so no test waits on the clock.
#include "MessagePump.h"
#include "WinApi.h"
#include "WinText.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

constexpr int MessageBoxTextId = 0xFFFF;

struct TShownBox {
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

class MessageBoxTest : public testing::TestWithParam<TBoxCase> {
protected:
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

TEST_P(MessageBoxTest, ShowsTheTextUnderTheApplicationsTitle) {
    ASSERT_NE(boxHook, nullptr);
    GetParam().Show();
    EXPECT_EQ(shownBox.Count, 1);
    EXPECT_EQ(shownBox.Title, "Vadrel \xE2\x80\x93 Console");
    EXPECT_EQ(shownBox.Text, GetParam().Text);
    EXPECT_EQ(shownBox.HasIcon, GetParam().HasIcon);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxTest,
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

} // namespace
