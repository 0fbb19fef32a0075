// Waiting on the window's thread for what the code under test does there, without busy waiting.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

// Longer than any wait of a console at work takes, even under load: only a fault reaches it.
constexpr std::chrono::seconds FaultBound{10};

// Serves the calling thread's events until Done holds, asking it after every event handled;
// false once Bound has passed. The thread sleeps in between, woken every few milliseconds as well
// for what no event of its own tells of (another thread started or ended, a byte in the kernel's
// queues).
inline bool ServeEventsUntil(const std::function<bool()>& Done, std::chrono::milliseconds Bound) {
    QTimer lookAgain;
    lookAgain.start(2);
    const auto giveUp = std::chrono::steady_clock::now() + Bound;
    while (!Done()) {
        if (std::chrono::steady_clock::now() >= giveUp)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Serves, once, the events that are waiting now: what a handling left for the event loop (a
// message box it queued, say) is done when this returns.
inline void ServeWaitingEvents() {
    QCoreApplication::processEvents();
}
