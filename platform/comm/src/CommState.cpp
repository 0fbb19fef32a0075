// GetCommState and SetCommState: the DCB of a handle, applied to and read back from the device.
#include "HandleTable.h"
#include "TermiosSettings.h"
#include "comm/Comm.h"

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

BOOL GetCommState(HANDLE hFile, DCB* lpDCB) {
    return WithPort(hFile, [&](Port& port) {
        if (lpDCB == nullptr) {
            errno = EINVAL;
            return FALSE;
        }
        termios settings{};
        if (::tcgetattr(port.fd(), &settings) != 0) {
            return FALSE;
        }
        const DWORD length = lpDCB->DCBlength;
        *lpDCB = DcbFromTermios(settings, port.state());
        lpDCB->DCBlength = length;
        return TRUE;
    });
}

BOOL SetCommState(HANDLE hFile, DCB* lpDCB) {
    return WithPort(hFile, [&](Port& port) {
        if (lpDCB == nullptr) {
            errno = EINVAL;
            return FALSE;
        }
        termios before{};
        if (::tcgetattr(port.fd(), &before) != 0) {
            return FALSE;
        }
        termios settings = before;
        if (const int error = TermiosFromDcb(*lpDCB, settings)) {
            errno = error;
            return FALSE;
        }
        if (!ApplyWhole(port.fd(), before, settings, *lpDCB)) {
            return FALSE;
        }
        port.setState(*lpDCB);
        return TRUE;
    });
}
