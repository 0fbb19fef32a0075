/*
 * Opens a pseudo-terminal's master, unlocks and names its slave, then opens the slave and makes it
 * raw. Each step needs the one before, and a failure in any of them throws.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <system_error>
#include <termios.h>

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

int openMaster() {
    // O_NOCTTY keeps the terminal from becoming the process's controlling terminal.
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        fail("cannot open a pseudo-terminal");
    return fd;
}

std::string unlockedSlavePath(int master) {
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0)
        fail("cannot unlock the pseudo-terminal");
    char path[128];
    // ptsname_r returns its error number, so this does not go through fail(), which reads errno.
    if (const int error = ::ptsname_r(master, path, sizeof path); error != 0)
        throw std::system_error(error, std::generic_category(), "cannot name the pseudo-terminal");
    return path;
}

FileDescriptor openRawSlave(const std::string& path) {
    // Owned at once, so that the throws below close it.
    FileDescriptor slave(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (slave.get() < 0)
        fail("cannot open the pseudo-terminal's slave side");
    termios settings{};
    if (::tcgetattr(slave.get(), &settings) != 0)
        fail("cannot read the pseudo-terminal's settings");
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    if (::tcsetattr(slave.get(), TCSANOW, &settings) != 0)
        fail("cannot make the pseudo-terminal raw");
    return slave;
}

} // namespace

// Members are initialised in the order of their declaration, which must stay master, path, slave.
PseudoTerminal::PseudoTerminal()
    : master_(openMaster()), slavePath_(unlockedSlavePath(master_.get())),
      slave_(openRawSlave(slavePath_)) {}
