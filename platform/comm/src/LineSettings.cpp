#include "LineSettings.h"

#include "TermiosSettings.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>

namespace {

bool SetModemLine(int fd, int line, bool raised) {
    int bits = line;
    if (::ioctl(fd, raised ? TIOCMBIS : TIOCMBIC, &bits) == 0) {
        return true;
    }
    // Pseudo-terminals (ENOTTY) and some USB adapters (EINVAL) have no modem lines to drive;
    // the line settings still apply.
    return errno == ENOTTY || errno == EINVAL;
}

bool ApplyModemLines(int fd, const DCB& dcb) {
    if (!SetModemLine(fd, TIOCM_DTR, dcb.fDtrControl == DTR_CONTROL_ENABLE)) {
        return false;
    }
    // Under RTS/CTS handshake the driver drives RTS itself.
    if (dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) {
        return true;
    }
    return SetModemLine(fd, TIOCM_RTS, dcb.fRtsControl == RTS_CONTROL_ENABLE);
}

// The kernel takes what a device can do and silently drops the rest (a pseudo-terminal keeps
// only 8N; a USB adapter may lack mark parity), and glibc checks only some of it. So the result
// is read back, and a block the device does not hold whole is undone and fails with EINVAL.
bool ApplyWhole(int fd, const termios& before, const termios& settings, const DCB& dcb) {
    // TCSANOW: TCSADRAIN would block, whatever O_NONBLOCK says, until output drains.
    termios held{};
    bool applied = ::tcsetattr(fd, TCSANOW, &settings) == 0 && ::tcgetattr(fd, &held) == 0;
    if (applied && !HoldsLineSettings(settings, held)) {
        errno = EINVAL;
        applied = false;
    }
    if (applied && ApplyModemLines(fd, dcb)) {
        return true;
    }
    const int error = errno;
    ::tcsetattr(fd, TCSANOW, &before);
    errno = error;
    return false;
}

} // namespace

bool ApplyDcb(int fd, const DCB& dcb) {
    termios before{};
    if (::tcgetattr(fd, &before) != 0) {
        return false;
    }
    termios settings = before;
    if (const int error = TermiosFromDcb(dcb, settings)) {
        errno = error;
        return false;
    }
    return ApplyWhole(fd, before, settings, dcb);
}
