// GetCommState and SetCommState: the DCB of a handle, applied to and read back from the device.
#include "HandleTable.h"
#include "TermiosSettings.h"
#include "comm/Comm.h"

#include <termios.h>

#include <cerrno>

BOOL GetCommState(HANDLE hFile, DCB* lpDCB) {
    return WithPort(hFile, [&](Port& port) {
        // A null record is refused before the device is asked for, so it fails with EINVAL even
        // while the device is lost.
        if (lpDCB == nullptr) {
            errno = EINVAL;
            return FALSE;
        }
        return port.withDevice([&](int fd) {
            termios settings{};
            if (::tcgetattr(fd, &settings) != 0) {
                return FALSE;
            }
            // The whole record is overwritten next, so the caller's length is saved here and put
            // back afterwards.
            const DWORD length = lpDCB->DCBlength;
            *lpDCB = DcbFromTermios(settings, port.state());
            lpDCB->DCBlength = length;
            return TRUE;
        });
    });
}

BOOL SetCommState(HANDLE hFile, DCB* lpDCB) {
    return WithPort(hFile, [&](Port& port) {
        if (lpDCB == nullptr) {
            errno = EINVAL;
            return FALSE;
        }
        // The port applies the record to the descriptor of this call; its bool becomes TRUE or
        // FALSE.
        return port.withDevice([&](int fd) { return port.applyState(fd, *lpDCB) ? TRUE : FALSE; });
    });
}
