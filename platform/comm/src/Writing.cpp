// WriteFile: hands every byte to the driver and waits until they have left its queue, unless the
// write total timeout runs out, the write is aborted, or the device fails. A write counts only
// once its bytes are on the line: the driver takes them at once even while flow control holds
// the line, and a message that leaves after its caller has given up on it can do harm.
#include "HandleTable.h"
#include "OutputQueue.h"
#include "TermiosSettings.h"
#include "comm/Comm.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

// The pauses between two looks at a queue that is draining.
constexpr std::uint64_t kShortestLookMs = 1;
constexpr std::uint64_t kLongestLookMs = 5;
constexpr std::uint64_t kBitsPerByte = 10; // start, eight data bits, stop

Deadline WriteDeadline(const COMMTIMEOUTS& timeouts, DWORD count) {
    const std::uint64_t total = std::uint64_t{timeouts.WriteTotalTimeoutMultiplier} * count +
                                timeouts.WriteTotalTimeoutConstant;
    return total == 0 ? Deadline{} : DeadlineAfter(total);
}

// About the time the queued bytes take to leave at the line's speed, kept within a few
// milliseconds: a held line is looked at again soon, and a draining one not more often than
// its bytes can leave.
std::uint64_t LookAgainAfterMs(int fd, DWORD queued) {
    termios settings{};
    const std::optional<DWORD> baud =
        ::tcgetattr(fd, &settings) == 0 ? BaudForSpeed(::cfgetospeed(&settings)) : std::nullopt;
    if (!baud) {
        return kLongestLookMs;
    }
    const std::uint64_t bits = std::uint64_t{queued} * kBitsPerByte * 1000;
    return std::clamp<std::uint64_t>((bits + *baud - 1) / *baud, kShortestLookMs, kLongestLookMs);
}

// One WriteFile on the device. `written` follows what has gone: the bytes handed to the driver,
// less those it still held at the last look at its queue.
class PortWrite {
public:
    PortWrite(Port& port, int fd, DWORD count, DWORD& written)
        : port_(port), fd_(fd), count_(count), written_(written),
          watch_(port.interrupts().watch(kWriteAborted)), queue_(CurrentOutputQueue()) {}

    BOOL handOver(const BYTE* bytes);
    BOOL drain();

private:
    const Deadline& deadline();
    bool wait(short events, const Deadline& until);
    bool lookAtQueue(DWORD& queued);
    BOOL timeOut();

    Port& port_;
    const int fd_;
    const DWORD count_;
    DWORD& written_;
    DWORD handed_ = 0;
    const Interrupts::Watch watch_;
    OutputQueue& queue_;
    // Set when the write first has to wait: bytes that the driver takes and sends at once, as
    // nearly all do, need no clock.
    std::optional<Deadline> deadline_;
};

BOOL PortWrite::handOver(const BYTE* bytes) {
    while (handed_ < count_) {
        const ssize_t n = ::write(fd_, bytes + handed_, count_ - handed_);
        if (n > 0) {
            handed_ += static_cast<DWORD>(n);
            written_ = handed_;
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
        if (Expired(deadline())) {
            return timeOut();
        }
        if (!wait(POLLOUT, deadline())) {
            return FALSE;
        }
    }
    return TRUE;
}

// Polling with no events still reports a hang-up, and the eventfd an abort or a close.
BOOL PortWrite::drain() {
    for (;;) {
        DWORD queued = 0;
        if (!lookAtQueue(queued)) {
            return FALSE;
        }
        if (queued == 0) {
            return TRUE;
        }
        if (Expired(deadline())) {
            return timeOut();
        }
        const Deadline lookAgain = DeadlineAfter(LookAgainAfterMs(fd_, queued));
        if (!wait(0, Earliest(deadline(), lookAgain))) {
            return FALSE;
        }
    }
}

const Deadline& PortWrite::deadline() {
    if (!deadline_) {
        deadline_ = WriteDeadline(port_.timeouts(), count_);
    }
    return *deadline_;
}

// False, with the wait's reason in errno, when the write has to end: the device hung up, the write
// was aborted or the port closed, or the poll failed.
bool PortWrite::wait(short events, const Deadline& until) {
    const WaitResult result = port_.interrupts().wait(fd_, events, watch_, until);
    return result == WaitResult::Ready || result == WaitResult::TimedOut;
}

bool PortWrite::lookAtQueue(DWORD& queued) {
    if (!queue_.queued(fd_, queued)) {
        return false;
    }
    // The queue may still hold bytes of an earlier write.
    written_ = handed_ - std::min(queued, handed_);
    return true;
}

// What is still queued when the time is up would leave later, after the caller has moved on:
// it is discarded, and only what had left counts as written.
BOOL PortWrite::timeOut() {
    DWORD queued = 0;
    if (!lookAtQueue(queued) || (queued > 0 && !queue_.flush(fd_))) {
        return FALSE;
    }
    errno = ETIMEDOUT;
    return FALSE;
}

} // namespace

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, OVERLAPPED* lpOverlapped) {
    return WithTransfer(
        hFile, lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped,
        [&](Port& port, int fd) {
            PortWrite write(port, fd, nNumberOfBytesToWrite, *lpNumberOfBytesWritten);
            return write.handOver(static_cast<const BYTE*>(lpBuffer)) && write.drain() ? TRUE
                                                                                       : FALSE;
        });
}
