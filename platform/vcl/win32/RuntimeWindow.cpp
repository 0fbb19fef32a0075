/*
 * Brings work to the thread that owns a hidden window, by messages posted to that window.
 * PostHandOffWake asks it to run the queued hand-offs, with wakePosted sparing a second wake-up
 * while one is on its way; PostCall sends a function along on the heap. RuntimeWindow has to run
 * first, as both post to the window it makes.
 */
#include "RuntimeWindow.h"

#include "EndRequests.h"
#include "HandOffs.h"

#include <atomic>
#include <memory>

namespace {

constexpr UINT HandOffWake = WM_APP + 1;
constexpr UINT PostedCall = WM_APP + 2;

std::atomic<bool> wakePosted{false};

class TRuntimeWindow : public TWinWindow {
public:
    TRuntimeWindow() : TWinWindow(TOwnClass{}, WS_POPUP, WS_EX_TOOLWINDOW, nullptr) {}

protected:
    std::optional<LRESULT> HandleMessage(UINT Message, WPARAM W, LPARAM L) override {
        switch (Message) {
        case HandOffWake:
            RunQueued();
            return 0;
        case PostedCall: {
            // Takes back the ownership PostCall gave up, so the function is freed even if it
            // throws.
            const std::unique_ptr<std::function<void()>> call(
                reinterpret_cast<std::function<void()>*>(L));
            (*call)();
            return 0;
        }
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // W is zero when the session's end was called off.
            if (W)
                CloseForSessionEnd();
            return 0;
        default:
            return TWinWindow::HandleMessage(Message, W, L);
        }
    }

private:
    // The calls queued until now; one queued after this point posts a wake-up of its own.
    static void RunQueued() {
        // Cleared before the count is taken: the other way round, a hand-off queued in between
        // would be neither counted nor announced.
        wakePosted = false;
        for (std::size_t count = QueuedHandOffs(); count > 0; --count)
            RunNextHandOff();
    }
};

TRuntimeWindow* runtimeWindow = nullptr; // lives as long as the process
std::atomic<DWORD> windowThread{0};

} // namespace

HWND RuntimeWindow() {
    if (!runtimeWindow) {
        runtimeWindow = new TRuntimeWindow;
        windowThread = GetCurrentThreadId();
    }
    return runtimeWindow->Handle();
}

bool RuntimeWindowMade() {
    return windowThread != 0;
}

DWORD WindowThreadId() {
    return windowThread;
}

void PostHandOffWake() {
    if (!wakePosted.exchange(true) && !PostMessageW(runtimeWindow->Handle(), HandOffWake, 0, 0))
        wakePosted = false; // a full queue: the next hand-off tries again
}

void PostCall(std::function<void()> Call) {
    auto* call = new std::function<void()>(std::move(Call));
    // Once posted, the message owns the function; only a failed post leaves it to be deleted here.
    if (!PostMessageW(runtimeWindow->Handle(), PostedCall, 0, reinterpret_cast<LPARAM>(call)))
        delete call;
}
