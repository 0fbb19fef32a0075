// Wakes the threads that are blocked on a port when another thread changes the mask, aborts
// reads or writes, or closes the port.
//
// Every blocking wait polls the device together with the port's eventfd. A thread that raises
// an interrupt counts it, makes the eventfd readable, waits until every thread that was polling
// has woken, and drains the eventfd again; threads that want to start a poll meanwhile wait, so
// nobody spins on a stale wake-up and nobody misses one. A waiter compares the counts with the
// ones it saw when its call began, so it stops only for what concerns it.
#pragma once

#include "Deadline.h"
#include "UniqueFd.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

// What a waiting call stops for, besides the port being closed (which stops every call).
using Causes = unsigned;
constexpr Causes kMaskChanged = 1U << 0;
constexpr Causes kReadAborted = 1U << 1;
constexpr Causes kWriteAborted = 1U << 2;

enum class WaitResult { Ready, TimedOut, HungUp, Interrupted, Failed };

class Interrupts {
public:
    static constexpr std::size_t kCauseCount = 3;

    // What a call has seen of the interrupts when it began.
    struct Watch {
        Causes causes;
        std::array<std::uint64_t, kCauseCount> seen;
    };

    explicit Interrupts(UniqueFd eventFd);

    Watch watch(Causes causes) const;
    bool interrupted(const Watch& watch) const;

    // Waits until the device reports one of `events`, the deadline passes, the device hangs up,
    // or an interrupt of the watch arrives. Every outcome that ends a call leaves the reason the
    // call reports in errno: EIO for HungUp, ECANCELED for Interrupted (an abort, a change of the
    // mask or the close), the poll's own reason for Failed.
    WaitResult wait(int deviceFd, short events, const Watch& watch, const Deadline& deadline);

    void raise(Causes causes);

    // From now on every watch counts as interrupted, and every waiter is woken.
    void close();

private:
    WaitResult waitForDevice(int deviceFd, short events, const Watch& watch,
                             const Deadline& deadline);
    bool interruptedLocked(const Watch& watch) const;
    bool startSleeping(const Watch& watch);
    bool stopSleeping(const Watch& watch);
    void wakeSleepers(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::array<std::uint64_t, kCauseCount> raised_{};
    bool closed_ = false;
    int sleepers_ = 0;
    bool waking_ = false;
    UniqueFd eventFd_;
};
