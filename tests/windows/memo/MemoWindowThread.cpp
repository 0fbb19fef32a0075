/*
 * Runs a memo and its messages on the test's own thread. A rig sets up the application before it
 * makes its memo. CaughtUp then pumps messages through PumpUntil, and the bar's readings are taken
 * from the window as it stands.
 */
#include "MemoWindowThread.h"

#include "WinApi.h"

#include "vcl/Forms.h"

void UseApplication() {
    // A function's static is initialized once, however many rigs call this.
    static const bool initialized = [] {
        Application->Initialize();
        return true;
    }();
    (void)initialized;
}

namespace {

DWORD MsLeft(std::chrono::steady_clock::time_point Deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Deadline - std::chrono::steady_clock::now());
    // A negative rest cast to DWORD would become a wait of weeks.
    return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
}

SCROLLINFO VerticalBar(HWND Window) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(Window, SB_VERT, &info);
    return info;
}

} // namespace

bool PumpUntil(const std::function<bool()>& Done, std::chrono::milliseconds Bound) {
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    // The deadline is looked at only when the queue is empty.
    while (!Done()) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
            continue;
        }
        const DWORD left = MsLeft(deadline);
        if (left == 0)
            break;
        // Wakes for a message or at the deadline; a change in Done that brings no message is not
        // noticed earlier.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLINPUT);
    }
    return Done();
}

TMemoRig::TMemoRig() {
    UseApplication();
    Memo = std::make_unique<TMemo>(nullptr);
    Memo->SetScrollBars(ssVertical);
    Memo->SetBounds(0, 0, 300, 200);
}

bool TMemoRig::CaughtUp() const {
    return PumpUntil([this] { return !View().CatchUpPending(); });
}

int TMemoRig::BarPosition() const {
    return VerticalBar(View().Handle()).nPos;
}

int TMemoRig::BarMaximum() const {
    const SCROLLINFO bar = VerticalBar(View().Handle());
    // nMax is itself part of the range: 0 to 199 with a page of 12 gives 188.
    return bar.nMax - static_cast<int>(bar.nPage) + 1;
}
