// How long the window's thread is held: a timer that ticks every millisecond on it keeps the
// longest gap between two ticks (or between Start and the first tick), and runs OnTick on every
// tick after taking the gap into account.
#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

class TickGaps {
public:
    explicit TickGaps(std::function<void()> OnTick);

    // Ticks from now on, the longest gap counted afresh.
    void Start();
    void Stop();
    double LongestMs() const { return FLongestMs; }

private:
    void Tick();

    QTimer FTimer;
    std::function<void()> FOnTick;
    std::chrono::steady_clock::time_point FLast;
    double FLongestMs = 0;
};
