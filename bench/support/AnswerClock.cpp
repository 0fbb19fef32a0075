/*
 * A reader thread of its own drains the device and adds each batch of bytes to counters under one
 * lock, which the calling threads read or wait on.
 */
#include "AnswerClock.h"

#include <algorithm>

using namespace std::chrono_literals;

AnswerClock::AnswerClock(PtyFixture& Device) : FReader([this, &Device] { Read(Device); }) {}

AnswerClock::~AnswerClock() {
    // The reader sees the flag only between reads, so the join can last as long as one 20 ms wait.
    // Device must outlive this object.
    FStop = true;
    FReader.join();
}

void AnswerClock::Read(PtyFixture& Device) {
    while (!FStop) {
        const std::vector<std::uint8_t> sent = Device.ReadAvailable(20ms);
        const auto readAt = Clock::now(); // the read returns as soon as the first byte is there
        const auto accepts = static_cast<std::size_t>(std::count(sent.begin(), sent.end(), 0x02));
        if (sent.empty())
            continue;
        {
            // The counts and the time change together under the lock, which is released before
            // waiters are woken.
            const std::lock_guard<std::mutex> hold(FLock);
            FAccepts += accepts;
            FOthers += sent.size() - accepts;
            if (accepts > 0)
                FLatestAccept = readAt;
        }
        FCame.notify_all();
    }
}

std::size_t AnswerClock::Accepts() const {
    const std::lock_guard<std::mutex> hold(FLock);
    return FAccepts;
}

std::size_t AnswerClock::Others() const {
    const std::lock_guard<std::mutex> hold(FLock);
    return FOthers;
}

AnswerClock::Clock::time_point AnswerClock::LatestAccept() const {
    const std::lock_guard<std::mutex> hold(FLock);
    return FLatestAccept;
}

bool AnswerClock::WaitForAccepts(std::size_t Count, std::chrono::milliseconds Timeout) const {
    std::unique_lock<std::mutex> hold(FLock);
    // The count is tested before any waiting, so answers that came earlier satisfy the call at
    // once.
    return FCame.wait_for(hold, Timeout, [&] { return FAccepts >= Count; });
}
