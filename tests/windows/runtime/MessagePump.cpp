/*
 * Runs the message loop for tests on the thread that calls it. PumpUntil removes and dispatches
 * messages and asks its condition between them, while WaitForPostedMessage only peeks and leaves
 * the message for a later pump. Both fix a deadline on the steady clock at the start and sleep for
 * no longer than what remains of it.
 */
#include "MessagePump.h"

#include "WinApi.h"
#include "vcl/Forms.h"

void UseApplication() {
    // A local static is initialized once, so later calls do nothing.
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
    // A passed deadline gives 0, since a negative count would turn into a huge DWORD. Fractions
    // are cut off: 0.4 ms left counts as none.
    return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
}

} // namespace

bool PumpUntil(const std::function<bool()>& Done, std::chrono::milliseconds Bound) {
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    while (!Done()) {
        MSG message;
        bool delivered = false;
        // Done is asked before each message, so those behind the one that fulfilled it stay in the
        // queue.
        while (!Done() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
            delivered = true;
        }
        if (Done())
            break;
        const DWORD left = MsLeft(deadline);
        if (left == 0)
            break;
        // Sleeps only after a round that found the queue empty.
        if (!delivered)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLINPUT);
    }
    return Done();
}

bool WaitForPostedMessage(std::chrono::milliseconds Bound) {
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    MSG message;
    while (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        const DWORD left = MsLeft(deadline);
        if (left == 0)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_POSTMESSAGE);
    }
    return true;
}
