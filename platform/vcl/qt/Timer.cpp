// TTimer over a QTimer of its own, which fires on the thread that made it: the window's thread.
#include "vcl/ExtCtrls.h"

#include <QTimer>

#include <algorithm>
#include <climits>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FTimer(std::make_unique<QTimer>()) {
    FTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { Fire(); });
}

TTimer::~TTimer() = default;

// Starting a running QTimer starts its count anew.
void TTimer::UpdateTimer() {
    if (FEnabled && FInterval > 0 && FOnTimer)
        FTimer->start(static_cast<int>(std::min<unsigned>(FInterval, INT_MAX)));
    else
        FTimer->stop();
}
