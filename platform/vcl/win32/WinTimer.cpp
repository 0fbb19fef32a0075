#include "WinTimer.h"

#include <algorithm>

namespace {

constexpr UINT_PTR TimerId = 1;

} // namespace

TWinTimer::TWinTimer(std::function<void()> OnFire)
    : TWinWindow(TOwnClass{}, 0, 0, HWND_MESSAGE), FOnFire(std::move(OnFire)) {}

void TWinTimer::Start(unsigned Ms) {
    FActive = SetTimer(Handle(), TimerId, std::min<unsigned>(Ms, USER_TIMER_MAXIMUM), nullptr) != 0;
}

void TWinTimer::Stop() {
    if (FActive)
        KillTimer(Handle(), TimerId);
    FActive = false;
}

// The handler may destroy the timer: nothing of it is touched once the handler has run.
std::optional<LRESULT> TWinTimer::HandleMessage(UINT Message, WPARAM W, LPARAM L) {
    if (Message != WM_TIMER || W != TimerId)
        return TWinWindow::HandleMessage(Message, W, L);
    if (FActive)
        FOnFire();
    return 0;
}
