// Waking the calls blocked on one port. Every call that may block registers a watch with the
// causes that end it; raising a cause sets the Windows event of each watch that listens to it, so
// the call's wait on its overlapped operation and that event (WaitForMultipleObjects) ends.
// No windows.h here: events are kept as opaque values.
#pragma once

#include <mutex>
#include <vector>

using Causes = unsigned;
constexpr Causes kReadAborted = 1U << 0;  // PurgeComm(PURGE_RXABORT)
constexpr Causes kWriteAborted = 1U << 1; // PurgeComm(PURGE_TXABORT)
constexpr Causes kMaskChanged = 1U << 2;  // SetCommMask
constexpr Causes kClosing = 1U << 3;      // CloseHandle: ends every call, and every later watch

class TWatch;

class TWakeups {
public:
    // Wakes every watch that listens to one of `causes`. kClosing stays raised: a watch made
    // after it is woken at once.
    void Raise(Causes causes);

private:
    friend class TWatch;
    void Add(TWatch& watch);
    void Remove(TWatch& watch);

    std::mutex FMutex;
    std::vector<TWatch*> FWatches;
    bool FClosed = false;
};

// One call's watch, for as long as the call lasts. It owns the calling thread's two events: the
// one its overlapped operation signals, and the one a raised cause sets.
class TWatch {
public:
    TWatch(TWakeups& wakeups, Causes causes);
    ~TWatch();
    TWatch(const TWatch&) = delete;
    TWatch& operator=(const TWatch&) = delete;

    // Whether a cause this watch listens to was raised since it was made.
    bool Raised() const;
    // Waits up to `milliseconds` for a cause; true once one was raised.
    bool WaitRaised(unsigned milliseconds) const;

    void* IoEvent() const { return FIoEvent; }
    void* WakeEvent() const { return FWakeEvent; }

private:
    friend class TWakeups;
    TWakeups& FWakeups;
    const Causes FCauses;
    bool FRaised = false; // under FWakeups.FMutex
    void* FIoEvent;
    void* FWakeEvent;
};
