// SetCommMask, GetCommMask and WaitCommEvent. Only EV_RXCHAR is offered: it is all the
// receiver waits for.
#include "HandleTable.h"
#include "Queues.h"
#include "comm/Comm.h"

#include <poll.h>

#include <cerrno>

namespace {

// The queue is counted before each sleep, so bytes that arrived before the call end it at once. A
// poll result, Ready or TimedOut, only leads to a new count, and TRUE needs a count above 0.
BOOL WaitForInput(Port& port, int fd, const Interrupts::Watch& watch) {
    for (;;) {
        DWORD queued = 0;
        if (!QueuedInput(fd, queued)) {
            return FALSE;
        }
        if (queued > 0) {
            return TRUE;
        }
        switch (port.interrupts().wait(fd, POLLIN, watch, Deadline{})) {
        case WaitResult::Ready:
        case WaitResult::TimedOut:
            break;
        // wait() has already set errno. The EIO of a hang-up passes through to withDevice(), which
        // then marks the device lost.
        case WaitResult::HungUp:
        case WaitResult::Interrupted:
        case WaitResult::Failed:
            return FALSE;
        }
    }
}

} // namespace

BOOL SetCommMask(HANDLE hFile, DWORD dwEvtMask) {
    return WithPort(hFile, [&](Port& port) {
        if (dwEvtMask & ~EV_RXCHAR) {
            errno = EINVAL;
            return FALSE;
        }
        // The mask is stored before the interrupt is raised. The other way round, a WaitCommEvent
        // starting in between could take its watch after the raise, still read the old mask and
        // sleep on it.
        port.setMask(dwEvtMask);
        port.interrupts().raise(kMaskChanged);
        return TRUE;
    });
}

BOOL GetCommMask(HANDLE hFile, LPDWORD lpEvtMask) {
    return WithPort(hFile, [&](Port& port) {
        if (lpEvtMask == nullptr) {
            errno = EINVAL;
            return FALSE;
        }
        *lpEvtMask = port.mask();
        return TRUE;
    });
}

BOOL WaitCommEvent(HANDLE hFile, LPDWORD lpEvtMask, OVERLAPPED* lpOverlapped) {
    return WithPort(hFile, [&](Port& port) {
        if (lpEvtMask == nullptr || lpOverlapped != nullptr) {
            errno = EINVAL;
            return FALSE;
        }
        *lpEvtMask = 0;
        // Watch before reading the mask, so a change in between still ends the wait.
        const Interrupts::Watch watch = port.interrupts().watch(kMaskChanged | kReadAborted);
        // A mask of 0, which SetCommMask accepts, leaves nothing to wait for, so the call fails
        // instead of blocking.
        if (!(port.mask() & EV_RXCHAR)) {
            errno = EINVAL;
            return FALSE;
        }
        if (!port.withDevice([&](int fd) { return WaitForInput(port, fd, watch); })) {
            return FALSE;
        }
        *lpEvtMask = EV_RXCHAR;
        return TRUE;
    });
}
