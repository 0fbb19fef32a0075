// TTimer over a QTimer of its own, which fires on the thread that made it: the window's thread.
#include "vcl/ExtCtrls.h"

#include "RunGuarded.h"

#include <QTimer>

#include <algorithm>
#include <climits>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FTimer(std::make_unique<QTimer>()) {
    FTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { Fire(); });
}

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

// Starting a running QTimer starts its count anew.
void TTimer::UpdateTimer() {
    if (FEnabled && FInterval > 0 && FOnTimer)
        FTimer->start(static_cast<int>(std::min<unsigned>(FInterval, INT_MAX)));
    else
        FTimer->stop();
}

void TTimer::Fire() {
    // A copy, so that a handler that replaces or clears OnTimer does not destroy itself mid-call.
    const TNotifyEvent handler = FOnTimer;
    RunGuarded([&] { handler(this); });
}
