/*
 * Hooks the constructing thread's window messages: once a dialog has handled WM_INITDIALOG, its
 * title and text are stored and IDOK is posted to it, which ends the box. The hook procedure takes
 * no context argument, so it reaches the recorder through variables that the constructor sets and
 * the destructor clears.
 */
#include "AnsweredBoxes.h"

#include "WinApi.h"
#include "WinText.h"

namespace {

// The static control that holds a message box's text.
constexpr int MessageBoxTextId = 0xFFFF;

// The recorder of the thread's boxes; one at a time.
std::vector<TAnsweredBox>* recorded = nullptr;
HHOOK hook = nullptr;

String TextOf(HWND Window) {
    wchar_t text[1024] = {};
    const int length = GetWindowTextW(Window, text, 1024);
    return FromWide(text, static_cast<std::size_t>(length));
}

LRESULT CALLBACK OnMessageReturned(int Code, WPARAM W, LPARAM L) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(L);
    if (Code == HC_ACTION && sent->message == WM_INITDIALOG && recorded) {
        recorded->push_back({TextOf(sent->hwnd), TextOf(GetDlgItem(sent->hwnd, MessageBoxTextId))});
        // Posted rather than sent, so the box takes it from its own message loop.
        PostMessageW(sent->hwnd, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(hook, Code, W, L);
}

} // namespace

TAnsweredBoxes::TAnsweredBoxes()
    : FHook(
          SetWindowsHookExW(WH_CALLWNDPROCRET, OnMessageReturned, nullptr, GetCurrentThreadId())) {
    hook = static_cast<HHOOK>(FHook);
    recorded = &FBoxes;
}

TAnsweredBoxes::~TAnsweredBoxes() {
    recorded = nullptr;
    hook = nullptr;
    UnhookWindowsHookEx(static_cast<HHOOK>(FHook));
}
