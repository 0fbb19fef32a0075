/*
 * Opens a terminal device by its path, switches it to raw mode and passes single bytes over it,
 * with a bounded wait when reading. A failed open or mode change leaves fd_ at -1, which isOpen
 * reports, so callers check that first.
 */
#include "ConsolePort.h"

#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int PatienceMs = 20'000;

bool makeRaw(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

} // namespace

// O_NOCTTY keeps the device from becoming the test's controlling terminal.
ConsolePort::ConsolePort(const std::string& path)
    : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (fd_ >= 0 && !makeRaw(fd_)) {
        ::close(fd_);
        fd_ = -1;
    }
}

ConsolePort::~ConsolePort() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::uint8_t> ConsolePort::nextByte() {
    pollfd port{fd_, POLLIN, 0};
    std::uint8_t byte = 0;
    // A hang-up also makes poll return 1; the read then gives no byte, and the result is empty as
    // after a timeout.
    if (::poll(&port, 1, PatienceMs) != 1 || ::read(fd_, &byte, 1) != 1)
        return std::nullopt;
    return byte;
}

void ConsolePort::send(std::uint8_t byte) {
    if (::write(fd_, &byte, 1) != 1)
        throw std::runtime_error("cannot write to the device");
}
