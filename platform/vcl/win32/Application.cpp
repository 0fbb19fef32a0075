#include "vcl/Forms.h"

#include "EndRequests.h"
#include "ProgramIcon.h"
#include "RuntimeWindow.h"
#include "WinApi.h"

#include <commctrl.h>

namespace {

bool running = false; // the message loop of Run, on the window's thread

// A top-level window of the layer that holds controls (a form): Tab and the arrow keys move the
// focus among its controls, as in a dialog.
bool IsDialogLike(HWND Window) {
    return Window && TWinWindow::FromHandle(Window) &&
           (GetWindowLongPtrW(Window, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
}

void RunMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (IsDialogLike(root) && IsDialogMessageW(root, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

void TApplication::Initialize() {
    // No box of Windows' own for a drive without a disk or a file that cannot be opened: the
    // program reports such failures itself.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    RuntimeWindow(); // this thread is the window's thread
    UseStoredIcon();
    SetHandlerExceptionHook([this](const std::exception& E) { HandleException(E); });
}

void TApplication::UseStoredIcon() {
    LoadProgramIcon();
}

void TApplication::Run() {
    if (FMainForm)
        FMainForm->Show();
    WatchEndRequests([this] {
        if (!FMainForm)
            return false;
        FMainForm->Close();
        return true;
    });
    running = true;
    RunMessageLoop();
    running = false;
    SetApplicationEnding();
}

// Outside Run there is no loop to end, and a quit message left in the queue would end the next
// modal loop instead.
void TApplication::Terminate() {
    if (running)
        PostQuitMessage(0);
}
