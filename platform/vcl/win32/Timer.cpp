// TTimer over a TWinTimer of its own, which fires on the thread that made it: the window's thread.
#include "vcl/ExtCtrls.h"

#include "RunGuarded.h"
#include "WinTimer.h"

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), FTimer(std::make_unique<TWinTimer>([this] { Fire(); })) {}

TTimer::~TTimer() = default;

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

// Starting a running timer starts its count anew.
void TTimer::UpdateTimer() {
    if (FEnabled && FInterval > 0 && FOnTimer)
        FTimer->Start(FInterval);
    else
        FTimer->Stop();
}

void TTimer::Fire() {
    // A copy, so that a handler that replaces or clears OnTimer does not destroy itself mid-call.
    const TNotifyEvent handler = FOnTimer;
    RunGuarded([&] { handler(this); });
}
