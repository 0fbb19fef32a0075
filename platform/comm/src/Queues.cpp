// ClearCommError and PurgeComm: what the driver holds, and throwing it away.
#include "Queues.h"

#include "HandleTable.h"
#include "OutputQueue.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>

namespace {

constexpr DWORD kClearFlags = PURGE_RXCLEAR | PURGE_TXCLEAR;

// Discards what PURGE_RXCLEAR and PURGE_TXCLEAR name; at least one of them is given.
bool FlushQueues(int fd, DWORD flags) {
    // Input goes first; if that fails, the output queue is left as it was.
    if ((flags & PURGE_RXCLEAR) && ::tcflush(fd, TCIFLUSH) != 0) {
        return false;
    }
    return !(flags & PURGE_TXCLEAR) || CurrentOutputQueue().flush(fd);
}

} // namespace

// The ioctl fills an int, so a local takes the number, and `count` is untouched on failure.
bool QueuedInput(int fd, DWORD& count) {
    int queued = 0;
    if (::ioctl(fd, TIOCINQ, &queued) != 0) {
        return false;
    }
    count = static_cast<DWORD>(queued);
    return true;
}

BOOL ClearCommError(HANDLE hFile, LPDWORD lpErrors, COMSTAT* lpStat) {
    return WithPort(hFile, [&](Port& port) {
        // Filled locally and copied out only when both counts succeeded, so a failed call leaves
        // the caller's error word and COMSTAT unchanged.
        COMSTAT stat{};
        const BOOL counted = port.withDevice([&](int fd) {
            return QueuedInput(fd, stat.cbInQue) && CurrentOutputQueue().queued(fd, stat.cbOutQue)
                       ? TRUE
                       : FALSE;
        });
        if (!counted) {
            return FALSE;
        }
        // Line errors are not collected: the driver does not report them per port.
        if (lpErrors != nullptr) {
            *lpErrors = 0;
        }
        if (lpStat != nullptr) {
            *lpStat = stat;
        }
        return TRUE;
    });
}

BOOL PurgeComm(HANDLE hFile, DWORD dwFlags) {
    return WithPort(hFile, [&](Port& port) {
        constexpr DWORD kKnown = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
        // One unknown bit refuses the whole request before anything is aborted or discarded.
        if (dwFlags & ~kKnown) {
            errno = EINVAL;
            return FALSE;
        }
        // PURGE_RXABORT with PURGE_TXCLEAR, for example, gives kReadAborted alone, and afterwards
        // only the output queue is flushed.
        const Causes aborts = ((dwFlags & PURGE_RXABORT) ? kReadAborted : 0U) |
                              ((dwFlags & PURGE_TXABORT) ? kWriteAborted : 0U);
        if (aborts != 0) {
            // Raised before the flush: when this returns, the reads that were asleep have left
            // their poll and will end with ECANCELED. WaitCommEvent watches kReadAborted too, so
            // PURGE_RXABORT also ends it.
            port.interrupts().raise(aborts);
        }
        // A request that only aborts never touches the device, so it succeeds even while the
        // device is lost.
        if (!(dwFlags & kClearFlags)) {
            return TRUE;
        }
        return port.withDevice([&](int fd) { return FlushQueues(fd, dwFlags) ? TRUE : FALSE; });
    });
}
