#include "Wakeups.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

namespace {

// Two manual-reset events per thread, made at its first call: a thread is in one call at a time.
struct TThreadEvents {
    HANDLE Io = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE Wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    TThreadEvents() = default;
    TThreadEvents(const TThreadEvents&) = delete;
    TThreadEvents& operator=(const TThreadEvents&) = delete;
    ~TThreadEvents() {
        ::CloseHandle(Io);
        ::CloseHandle(Wake);
    }
};

TThreadEvents& ThreadEvents() {
    thread_local TThreadEvents events;
    return events;
}

} // namespace

void TWakeups::Raise(Causes causes) {
    std::lock_guard lock(FMutex);
    FClosed = FClosed || (causes & kClosing) != 0;
    for (TWatch* watch : FWatches) {
        if (watch->FCauses & causes) {
            watch->FRaised = true;
            SetEvent(watch->FWakeEvent);
        }
    }
}

void TWakeups::Add(TWatch& watch) {
    std::lock_guard lock(FMutex);
    FWatches.push_back(&watch);
    if (FClosed) {
        watch.FRaised = true;
        SetEvent(watch.FWakeEvent);
    }
}

void TWakeups::Remove(TWatch& watch) {
    std::lock_guard lock(FMutex);
    FWatches.erase(std::find(FWatches.begin(), FWatches.end(), &watch));
}

TWatch::TWatch(TWakeups& wakeups, Causes causes)
    : FWakeups(wakeups), FCauses(causes | kClosing), FIoEvent(ThreadEvents().Io),
      FWakeEvent(ThreadEvents().Wake) {
    ResetEvent(FWakeEvent);
    FWakeups.Add(*this);
}

TWatch::~TWatch() {
    // Callers report their own errno after the watch ends; ending it must not change it.
    const int error = errno;
    FWakeups.Remove(*this);
    errno = error;
}

bool TWatch::Raised() const {
    std::lock_guard lock(FWakeups.FMutex);
    return FRaised;
}

bool TWatch::WaitRaised(unsigned milliseconds) const {
    return WaitForSingleObject(FWakeEvent, milliseconds) == WAIT_OBJECT_0 || Raised();
}
