#include "PtyFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("PtyFixture: " + what + ": " + std::strerror(errno));
}

int PollTimeout(std::chrono::steady_clock::time_point deadline) {
    // Rounds up, so that 0.3 ms left waits 1 ms instead of spinning on 0. A passed deadline
    // becomes 0, since poll takes a negative timeout as "wait for ever".
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// A new pseudo-terminal echoes and translates line ends: bytes the test sends before the
// program sets raw mode would come back or change.
bool MakeRaw(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        return false;
    }
    ::cfmakeraw(&settings);
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

} // namespace

PtyFixture::PtyFixture() {
    // O_NOCTTY keeps the terminal from becoming the test's controlling one; O_CLOEXEC keeps
    // started programs from holding the master open after HangUp.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) {
        Fail("posix_openpt");
    }
    char name[128];
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0) {
        // close may change errno, which Fail puts into its message. The clean-up is done here
        // because a constructor that throws gets no destructor call.
        const int error = errno;
        ::close(master_);
        errno = error;
        Fail("preparing the slave");
    }
    slavePath_ = name;
    // Held open for the fixture's whole life: with no slave open, reading the master would fail
    // with EIO.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0 || !MakeRaw(slave_) || ::fcntl(master_, F_SETFL, O_NONBLOCK) != 0) {
        const int error = errno;
        HangUp();
        errno = error;
        Fail("setting up " + slavePath_);
    }
}

PtyFixture::~PtyFixture() {
    HangUp();
}

// The -1 marks make a second call, or the destructor after an explicit call, do nothing.
void PtyFixture::HangUp() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
}

termios PtyFixture::LineSettings() const {
    if (slave_ < 0) {
        errno = EBADF;
        Fail("line settings after HangUp");
    }
    // The settings belong to the terminal, not to a descriptor, so this shows what the program has
    // set through its own.
    termios settings{};
    if (::tcgetattr(slave_, &settings) != 0) {
        Fail("reading the line settings");
    }
    return settings;
}

bool SameLineSettings(const termios& A, const termios& B) {
    // Compared field by field, since the raw memory of the structures could differ in parts that
    // carry no setting.
    return A.c_iflag == B.c_iflag && A.c_oflag == B.c_oflag && A.c_cflag == B.c_cflag &&
           A.c_lflag == B.c_lflag && std::equal(std::begin(A.c_cc), std::end(A.c_cc), B.c_cc) &&
           ::cfgetispeed(&A) == ::cfgetispeed(&B) && ::cfgetospeed(&A) == ::cfgetospeed(&B);
}

termios PtyFixture::MakeShellLike() {
    termios settings = LineSettings();
    settings.c_iflag |= ICRNL | IXON;
    settings.c_oflag |= OPOST | ONLCR;
    settings.c_lflag |= ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    ::cfsetispeed(&settings, B9600);
    ::cfsetospeed(&settings, B9600);
    if (::tcsetattr(slave_, TCSANOW, &settings) != 0) {
        Fail("setting the line settings");
    }
    // tcsetattr succeeds when it could make any one of the changes, so the settings are read back
    // for what really holds.
    return LineSettings();
}

// True also when poll reports a hang-up or an error; the read or write that follows then meets it.
// After an interruption the time left is worked out afresh, so signals do not extend the deadline.
bool PtyFixture::WaitFor(short events, std::chrono::steady_clock::time_point deadline) const {
    for (;;) {
        pollfd fd{master_, events, 0};
        const int polled = ::poll(&fd, 1, PollTimeout(deadline));
        if (polled > 0) {
            return true;
        }
        if (polled == 0) {
            return false;
        }
        if (errno != EINTR) {
            Fail("poll");
        }
    }
}

void PtyFixture::Write(const std::vector<std::uint8_t>& bytes) {
    // The bound is on the program's taking nothing more, not on the whole write: a long one goes
    // at the pace the program reads, which a busy machine slows.
    const auto bound = std::chrono::seconds(10);
    auto deadline = std::chrono::steady_clock::now() + bound;
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (master_ < 0) {
            errno = EBADF;
            Fail("write after HangUp");
        }
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            deadline = std::chrono::steady_clock::now() + bound;
        } else if (n < 0 && errno == EAGAIN) {
            if (!WaitFor(POLLOUT, deadline)) {
                errno = ETIMEDOUT;
                Fail("write: the program does not read");
            }
        } else if (!(n < 0 && errno == EINTR)) {
            Fail("write");
        }
    }
}

void PtyFixture::WaitUntilDelivered() {
    // Only the fixture's own view of the slave side: it reads nothing there.
    pollfd fd{slave_, POLLIN, 0};
    ::poll(&fd, 1, 0);
}

bool PtyFixture::WaitUntilRead(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The kernel hands written bytes to the slave side a moment after the write; a poll there
        // finishes that hand-over first, so a count of 0 means read, not yet delivered.
        pollfd delivered{slave_, POLLIN, 0};
        ::poll(&delivered, 1, 0);
        int unread = 0;
        if (::ioctl(slave_, TIOCINQ, &unread) != 0) {
            Fail("TIOCINQ");
        }
        if (unread == 0) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // The program reads on its own schedule; look again shortly, without spinning.
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, 2);
    }
}

// Appends to into without waiting. True means that limit is reached or the queue is empty for now,
// false that no more can come.
bool PtyFixture::ReadQueued(std::vector<std::uint8_t>& into, std::size_t limit) const {
    while (into.size() < limit) {
        std::uint8_t buffer[4096];
        // With a limit of 10 and 4 bytes held, at most 6 are asked for; the rest stays queued for
        // the next call.
        const std::size_t want = std::min(sizeof buffer, limit - into.size());
        const ssize_t n = ::read(master_, buffer, want);
        if (n > 0) {
            into.insert(into.end(), buffer, buffer + n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // EAGAIN: nothing more queued for now. Anything else (EIO: no slave is open) means
        // nothing can come.
        return n < 0 && errno == EAGAIN;
    }
    return true;
}

// Returns fewer than count bytes on a timeout or a hang-up, without throwing, so the caller has to
// check the size.
std::vector<std::uint8_t> PtyFixture::ReadExactly(std::size_t count,
                                                  std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<std::uint8_t> bytes;
    while (master_ >= 0 && bytes.size() < count) {
        // Reading comes before waiting, so queued bytes are returned even with a timeout of 0.
        if (!ReadQueued(bytes, count) || (bytes.size() < count && !WaitFor(POLLIN, deadline))) {
            break;
        }
    }
    return bytes;
}

std::vector<std::uint8_t> PtyFixture::ReadAvailable(std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> bytes;
    // The timeout bounds only the wait for the first bytes; after that, everything queued is taken
    // at once.
    if (master_ >= 0 && WaitFor(POLLIN, std::chrono::steady_clock::now() + timeout)) {
        ReadQueued(bytes, SIZE_MAX);
    }
    return bytes;
}
