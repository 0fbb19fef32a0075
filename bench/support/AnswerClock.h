// The device's side of the line while a benchmark runs the window in its own process: a thread
// of its own reads everything the console sends as it comes, counts the 0x02 answers with the
// time the latest of them was read, and counts every other byte (none is expected).
#pragma once

#include "PtyFixture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

class AnswerClock {
public:
    using Clock = std::chrono::steady_clock;

    explicit AnswerClock(PtyFixture& Device);
    ~AnswerClock();
    AnswerClock(const AnswerClock&) = delete;
    AnswerClock& operator=(const AnswerClock&) = delete;

    std::size_t Accepts() const;
    std::size_t Others() const;
    // When the latest 0x02 was read.
    Clock::time_point LatestAccept() const;
    // Waits until Count answers in all have come; false when they have not within Timeout.
    bool WaitForAccepts(std::size_t Count, std::chrono::milliseconds Timeout) const;

private:
    void Read(PtyFixture& Device);

    mutable std::mutex FLock;
    mutable std::condition_variable FCame;
    std::size_t FAccepts = 0;
    std::size_t FOthers = 0;
    Clock::time_point FLatestAccept;
    std::atomic<bool> FStop{false};
    std::thread FReader;
};
