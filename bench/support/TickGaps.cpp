/*
 * Measures how long the event loop goes without serving a 1 ms timer, so it needs a running loop
 * on the thread that owns the object.
 */
#include "TickGaps.h"

#include <algorithm>

TickGaps::TickGaps(std::function<void()> OnTick) : FOnTick(std::move(OnTick)) {
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
}

void TickGaps::Start() {
    FLongestMs = 0;
    FLast = std::chrono::steady_clock::now();
    FTimer.start(1);
}

void TickGaps::Stop() {
    FTimer.stop();
}

void TickGaps::Tick() {
    const auto now = std::chrono::steady_clock::now();
    // Ticks at 0, 1 and 41 ms leave 40 here. FLast is set before FOnTick runs, so the callback's
    // own time counts towards the next gap.
    FLongestMs =
        std::max(FLongestMs, std::chrono::duration<double, std::milli>(now - FLast).count());
    FLast = now;
    FOnTick();
}
