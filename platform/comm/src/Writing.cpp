// WriteFile: writes every byte unless the write total timeout runs out, the write is aborted,
// or the device fails.
#include "HandleTable.h"
#include "comm/Comm.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

Deadline WriteDeadline(const COMMTIMEOUTS& timeouts, DWORD count) {
    const std::uint64_t total = std::uint64_t{timeouts.WriteTotalTimeoutMultiplier} * count +
                                timeouts.WriteTotalTimeoutConstant;
    return total == 0 ? Deadline{} : DeadlineAfter(total);
}

BOOL WritePort(Port& port, int fd, const BYTE* bytes, DWORD count, DWORD& written) {
    const Interrupts::Watch watch = port.interrupts().watch(kWriteAborted);
    // Set when the write first has to wait: a byte that the driver takes at once, as nearly every
    // one does, needs no clock. The wait itself sees an abort or a close.
    std::optional<Deadline> deadline;
    while (written < count) {
        const ssize_t n = ::write(fd, bytes + written, count - written);
        if (n > 0) {
            written += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            return FALSE;
        }
        if (n == 0) {
            // A tty never takes nothing without a reason; retrying would spin.
            errno = EIO;
            return FALSE;
        }
        if (!deadline) {
            deadline = WriteDeadline(port.timeouts(), count);
        }
        switch (port.interrupts().wait(fd, POLLOUT, watch, *deadline)) {
        case WaitResult::Ready:
            break;
        case WaitResult::TimedOut:
            errno = ETIMEDOUT;
            return FALSE;
        case WaitResult::HungUp:
            errno = EIO;
            return FALSE;
        case WaitResult::Interrupted:
            errno = ECANCELED;
            return FALSE;
        case WaitResult::Failed:
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, OVERLAPPED* lpOverlapped) {
    return WithTransfer(hFile, lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten,
                        lpOverlapped, [&](Port& port, int fd) {
                            return WritePort(port, fd, static_cast<const BYTE*>(lpBuffer),
                                             nNumberOfBytesToWrite, *lpNumberOfBytesWritten);
                        });
}
