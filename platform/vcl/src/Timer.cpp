// TTimer's properties and its firing, the same on every system; each backend starts and stops the
// system's timer in UpdateTimer.
#include "vcl/ExtCtrls.h"

#include "RunGuarded.h"

void TTimer::SetInterval(unsigned Value) {
    FInterval = Value;
    UpdateTimer();
}

void TTimer::SetEnabled(bool Value) {
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
    FOnTimer = std::move(Value);
    UpdateTimer();
}

void TTimer::Fire() {
    // A copy, so that a handler that replaces or clears OnTimer does not destroy itself mid-call.
    const TNotifyEvent handler = FOnTimer;
    RunGuarded([&] { handler(this); });
}
