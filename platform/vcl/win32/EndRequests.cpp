#include "EndRequests.h"

#include "WinApi.h"
#include "vcl/Classes.h"

namespace {

std::function<bool()> closeMainForm;

// Runs on a thread that the system starts for the event; the close is done on the window's thread
// and waited for, since the process may end as soon as this returns. Unhandled (FALSE), the event
// does what it would have done unwatched.
BOOL WINAPI OnConsoleEvent(DWORD) {
    bool closed = false;
    TThread::Synchronize([&closed] { closed = closeMainForm(); });
    return closed ? TRUE : FALSE;
}

} // namespace

void WatchEndRequests(const std::function<bool()>& CloseMainForm) {
    closeMainForm = CloseMainForm;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void CloseForSessionEnd() {
    if (closeMainForm && !ApplicationEnding())
        closeMainForm();
}
