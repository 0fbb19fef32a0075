// TTimer over a TWinTimer of its own, which fires on the thread that made it: the window's thread.
#include "vcl/ExtCtrls.h"

#include "WinTimer.h"

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), FTimer(std::make_unique<TWinTimer>([this] { Fire(); })) {}

TTimer::~TTimer() = default;

// Starting a running timer starts its count anew.
void TTimer::UpdateTimer() {
    if (FEnabled && FInterval > 0 && FOnTimer)
        FTimer->Start(FInterval);
    else
        FTimer->Stop();
}
