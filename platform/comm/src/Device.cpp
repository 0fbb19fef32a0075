#include "Device.h"

#include "TermiosSettings.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <termios.h>

#include <cerrno>

namespace {

bool ApplyRawMode(int fd, const termios& found) {
    termios settings = found;
    MakeRaw(settings);
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

// A pseudo-terminal's slave lives on the devpts file system, whatever path led to it.
bool OnDevpts(int fd) {
    struct statfs fileSystem {};
    return ::fstatfs(fd, &fileSystem) == 0 && fileSystem.f_type == DEVPTS_SUPER_MAGIC;
}

} // namespace

std::optional<Device> Device::Open(const std::string& path) {
    // O_NONBLOCK also keeps open() from waiting for carrier on a modem line.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        return std::nullopt;
    }
    Device device(std::move(fd));
    // TIOCEXCL alone is not enough: root passes it, and two openers can both get in before
    // either sets it. The lock is taken first, so a loser never touches the holder's flag.
    if (::flock(device.fd(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            errno = EBUSY;
        }
        return std::nullopt;
    }
    if (::ioctl(device.fd(), TIOCEXCL) != 0) {
        return std::nullopt;
    }
    device.exclusive_ = true;
    termios found{};
    if (::tcgetattr(device.fd(), &found) != 0) {
        return std::nullopt;
    }
    device.found_ = found;
    if (!ApplyRawMode(device.fd(), found)) {
        return std::nullopt;
    }
    device.pseudoTerminal_ = OnDevpts(device.fd());
    return device;
}

Device::~Device() {
    // Runs on the failure paths of Open(), whose errno the caller still has to see.
    const int saved = errno;
    close();
    errno = saved;
}

int Device::close() {
    if (!fd_.valid()) {
        return 0;
    }
    restoreFoundSettings();
    releaseExclusive();
    return fd_.reset();
}

// A terminal keeps its settings after the last close: a terminal that a shell or another program
// uses would be left in raw mode, and would misread every line afterwards. Once the device has
// hung up there is nothing to put back, and the call fails with EIO.
void Device::restoreFoundSettings() {
    if (found_) {
        const int saved = errno;
        ::tcsetattr(fd_.get(), TCSANOW, &*found_);
        errno = saved;
        found_.reset();
    }
}

// The exclusive flag belongs to the tty, not to this descriptor: while any other descriptor
// keeps the tty alive (say the test side of a pseudo-terminal), it would lock out the next
// opener. After a hang-up the ioctl fails with EIO, and the flag dies with the tty anyway.
void Device::releaseExclusive() {
    if (exclusive_) {
        const int saved = errno;
        ::ioctl(fd_.get(), TIOCNXCL);
        errno = saved;
        exclusive_ = false;
    }
}
