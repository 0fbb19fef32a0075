// ReadFile: reads under the handle's COMMTIMEOUTS, timed with poll() to the millisecond.
#include "HandleTable.h"
#include "comm/Comm.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

// How one read is timed, from the COMMTIMEOUTS rules.
struct ReadPlan {
    bool returnAtOnce = false;      // take what is queued, never wait
    bool returnOnFirstData = false; // wait (up to `total`) for data, return with the first
    std::optional<DWORD> interval;  // the longest gap between two bytes, once one has come
    Deadline total;                 // the end of the whole read
};

ReadPlan PlanRead(const COMMTIMEOUTS& timeouts, DWORD count) {
    ReadPlan plan;
    const DWORD interval = timeouts.ReadIntervalTimeout;
    const DWORD multiplier = timeouts.ReadTotalTimeoutMultiplier;
    const DWORD constant = timeouts.ReadTotalTimeoutConstant;
    if (interval == MAXDWORD && multiplier == 0 && constant == 0) {
        plan.returnAtOnce = true;
        return plan;
    }
    if (interval == MAXDWORD && multiplier == MAXDWORD && constant != 0 && constant != MAXDWORD) {
        plan.returnOnFirstData = true;
        plan.total = DeadlineAfter(constant);
        return plan;
    }
    if (interval != 0 && interval != MAXDWORD) {
        plan.interval = interval;
    }
    const std::uint64_t total = std::uint64_t{multiplier} * count + constant;
    if (total != 0) {
        plan.total = DeadlineAfter(total);
    }
    return plan;
}

// The device hung up or failed after `got` bytes: those are still delivered, and the next call
// reports the failure.
BOOL EndOnDeviceFailure(DWORD got, int error) {
    if (got > 0) {
        return TRUE;
    }
    errno = error;
    return FALSE;
}

BOOL ReadPort(Port& port, int fd, BYTE* buffer, DWORD count, DWORD& got) {
    const ReadPlan plan = PlanRead(port.timeouts(), count);
    const Interrupts::Watch watch = port.interrupts().watch(kReadAborted);
    Deadline gapEnds;
    while (got < count) {
        if (port.interrupts().interrupted(watch)) {
            errno = ECANCELED;
            return FALSE;
        }
        const ssize_t n = ::read(fd, buffer + got, count - got);
        if (n > 0) {
            got += static_cast<DWORD>(n);
            if (plan.returnOnFirstData) {
                return TRUE;
            }
            if (plan.interval) {
                gapEnds = DeadlineAfter(*plan.interval);
            }
            continue;
        }
        // Raw mode with VMIN 1 makes an empty non-blocking read fail with EAGAIN, so 0 means
        // the tty hung up.
        if (n == 0) {
            return EndOnDeviceFailure(got, EIO);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            return EndOnDeviceFailure(got, errno);
        }
        if (plan.returnAtOnce) {
            return TRUE;
        }
        switch (port.interrupts().wait(fd, POLLIN, watch, Earliest(plan.total, gapEnds))) {
        case WaitResult::Ready:
            break;
        case WaitResult::TimedOut:
            return TRUE;
        case WaitResult::HungUp:
            return EndOnDeviceFailure(got, errno);
        case WaitResult::Interrupted:
        case WaitResult::Failed:
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, OVERLAPPED* lpOverlapped) {
    return WithTransfer(hFile, lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped,
                        [&](Port& port, int fd) {
                            return ReadPort(port, fd, static_cast<BYTE*>(lpBuffer),
                                            nNumberOfBytesToRead, *lpNumberOfBytesRead);
                        });
}
