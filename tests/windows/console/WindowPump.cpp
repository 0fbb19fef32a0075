/*
 * Runs a test's message loop by turns: deliver what is queued, check the condition and the
 * deadline, then sleep until a message or the deadline comes. Done is asked before each message,
 * so delivery stops as soon as it holds.
 */
#include "WindowPump.h"

#include "WinApi.h"

namespace {

DWORD MsLeft(std::chrono::steady_clock::time_point Deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Deadline - std::chrono::steady_clock::now());
    // A negative remainder would become a huge DWORD wait.
    return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
}

// Delivers what is queued now; false when nothing was.
bool DeliverQueued(const std::function<bool()>& Done) {
    bool delivered = false;
    MSG message;
    while (!Done() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        delivered = true;
    }
    return delivered;
}

} // namespace

bool PumpUntil(const std::function<bool()>& Done, std::chrono::milliseconds Bound) {
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    while (!Done()) {
        const bool delivered = DeliverQueued(Done);
        const DWORD left = MsLeft(deadline);
        if (Done() || left == 0)
            break;
        // Sleeps only after a round that delivered nothing.
        if (!delivered)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLINPUT);
    }
    return Done();
}
