/*
 * Blocks threads in poll() on a device and lets other threads end that wait through an eventfd. A
 * call takes a watch and hands it to its waits, which compare it under the mutex with the counters
 * raise() advances and the flag close() sets. Threads between startSleeping() and stopSleeping()
 * are counted in sleepers_, and waking_ keeps new ones out until the eventfd is drained. One
 * condition variable serves both sides, hence notify_all().
 */
#include "Interrupts.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

void Signal(int eventFd) {
    const std::uint64_t one = 1;
    // Cannot fail: the counter is drained after every wake-up, so it never nears its limit.
    [[maybe_unused]] const ssize_t written = ::write(eventFd, &one, sizeof one);
}

void Drain(int eventFd) {
    std::uint64_t count = 0;
    // The eventfd is non-blocking; a read that finds it already empty is just as good.
    [[maybe_unused]] const ssize_t read = ::read(eventFd, &count, sizeof count);
}

WaitResult DeviceResult(const pollfd& device, short events) {
    if (device.revents & POLLNVAL) {
        errno = EBADF;
        return WaitResult::Failed;
    }
    // A tty that hung up also reports POLLIN, and its reads return 0: the hang-up must win.
    if (device.revents & (POLLHUP | POLLERR)) {
        return WaitResult::HungUp;
    }
    return (device.revents & events) ? WaitResult::Ready : WaitResult::TimedOut;
}

} // namespace

Interrupts::Interrupts(UniqueFd eventFd) : eventFd_(std::move(eventFd)) {}

Interrupts::Watch Interrupts::watch(Causes causes) const {
    std::lock_guard lock(mutex_);
    return Watch{causes, raised_};
}

bool Interrupts::interrupted(const Watch& watch) const {
    std::lock_guard lock(mutex_);
    return interruptedLocked(watch);
}

bool Interrupts::interruptedLocked(const Watch& watch) const {
    // Checked before the causes, so a close ends even a watch that names none.
    if (closed_) {
        return true;
    }
    for (std::size_t i = 0; i < kCauseCount; ++i) {
        // With kReadAborted (bit 1) and seen[1] at 0, one raise makes raised_[1] 1 and the watch
        // stays interrupted from then on. A watch taken afterwards has seen 1 and is not affected.
        if ((watch.causes & (1U << i)) && raised_[i] != watch.seen[i]) {
            return true;
        }
    }
    return false;
}

WaitResult Interrupts::wait(int deviceFd, short events, const Watch& watch,
                            const Deadline& deadline) {
    const WaitResult result = waitForDevice(deviceFd, events, watch, deadline);
    if (result == WaitResult::HungUp) {
        errno = EIO;
    }
    if (result == WaitResult::Interrupted) {
        errno = ECANCELED;
    }
    return result;
}

WaitResult Interrupts::waitForDevice(int deviceFd, short events, const Watch& watch,
                                     const Deadline& deadline) {
    for (;;) {
        if (!startSleeping(watch)) {
            return WaitResult::Interrupted;
        }
        pollfd fds[2] = {{deviceFd, events, 0}, {eventFd_.get(), POLLIN, 0}};
        const int polled = ::poll(fds, 2, PollTimeoutMs(deadline));
        // Saved at once, since the locking and notifying in stopSleeping() may change errno.
        const int pollError = errno;
        // This must follow every successful startSleeping(), or a raising thread would wait
        // forever for sleepers_ to reach 0. An interrupt wins here even if the device is ready
        // too.
        if (stopSleeping(watch)) {
            return WaitResult::Interrupted;
        }
        // After EINTR both revents are still 0, so DeviceResult() gives TimedOut and the loop
        // sleeps again unless the deadline has passed.
        if (polled < 0 && pollError != EINTR) {
            errno = pollError;
            return WaitResult::Failed;
        }
        const WaitResult result = DeviceResult(fds[0], events);
        if (result != WaitResult::TimedOut || Expired(deadline)) {
            return result;
        }
        // Woken by an interrupt meant for another call, or by a signal: wait again.
    }
}

bool Interrupts::startSleeping(const Watch& watch) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !waking_; });
    // Checked under the same lock as the increment: an earlier raise is seen here, and a later one
    // finds this thread counted and writes the eventfd, which stays readable until the thread has
    // polled.
    if (interruptedLocked(watch)) {
        return false;
    }
    ++sleepers_;
    return true;
}

bool Interrupts::stopSleeping(const Watch& watch) {
    std::lock_guard lock(mutex_);
    --sleepers_;
    changed_.notify_all();
    return interruptedLocked(watch);
}

void Interrupts::raise(Causes causes) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !waking_; });
    for (std::size_t i = 0; i < kCauseCount; ++i) {
        if (causes & (1U << i)) {
            ++raised_[i];
        }
    }
    wakeSleepers(lock);
}

void Interrupts::close() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !waking_; });
    closed_ = true;
    wakeSleepers(lock);
}

void Interrupts::wakeSleepers(std::unique_lock<std::mutex>& lock) {
    if (sleepers_ == 0) {
        return;
    }
    waking_ = true;
    Signal(eventFd_.get());
    // Waiting releases the mutex so that sleepers can check out. Draining before the last one has
    // left could leave a thread that has not polled yet asleep.
    changed_.wait(lock, [this] { return sleepers_ == 0; });
    Drain(eventFd_.get());
    waking_ = false;
    changed_.notify_all();
}
