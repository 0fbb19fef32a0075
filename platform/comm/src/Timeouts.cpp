// GetCommTimeouts and SetCommTimeouts: the timeouts live with the handle, and ReadFile and
// WriteFile take them from there at the start of every call.
#include "HandleTable.h"
#include "comm/Comm.h"

BOOL GetCommTimeouts(HANDLE hFile, COMMTIMEOUTS* lpCommTimeouts) {
    return WithPort(hFile, [&](Port& port) {
        if (lpCommTimeouts == nullptr) {
            errno = EINVAL;
            return FALSE;
        }
        *lpCommTimeouts = port.timeouts();
        return TRUE;
    });
}

BOOL SetCommTimeouts(HANDLE hFile, COMMTIMEOUTS* lpCommTimeouts) {
    return WithPort(hFile, [&](Port& port) {
        if (lpCommTimeouts == nullptr) {
            errno = EINVAL;
            return FALSE;
        }
        port.setTimeouts(*lpCommTimeouts);
        return TRUE;
    });
}
