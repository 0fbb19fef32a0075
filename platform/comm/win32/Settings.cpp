// The settings of a handle: GetCommState and SetCommState go to the device's driver; the timeouts
// are kept with the handle as well, so that a device opened again gets them back. BuildCommDCBA
// is kernel32's own.
#include "PortTable.h"
#include "comm/Comm.h"

#include <cerrno>

BOOL GetCommState(HANDLE hFile, DCB* lpDCB) {
    return WithPortAnd(hFile, lpDCB, [&](TSerialPort& port) {
        return port.WithDevice([&](TKernel32Port& device) {
            DCB state{};
            if (!device.GetState(&state)) {
                return FALSE;
            }
            state.DCBlength = lpDCB->DCBlength;
            *lpDCB = state;
            return TRUE;
        });
    });
}

BOOL SetCommState(HANDLE hFile, DCB* lpDCB) {
    return WithPortAnd(hFile, lpDCB, [&](TSerialPort& port) {
        return port.WithDevice(
            [&](TKernel32Port& device) { return port.SetState(device, *lpDCB) ? TRUE : FALSE; });
    });
}

BOOL GetCommTimeouts(HANDLE hFile, COMMTIMEOUTS* lpCommTimeouts) {
    return WithPortAnd(hFile, lpCommTimeouts, [&](TSerialPort& port) {
        *lpCommTimeouts = port.Timeouts();
        return TRUE;
    });
}

BOOL SetCommTimeouts(HANDLE hFile, COMMTIMEOUTS* lpCommTimeouts) {
    return WithPortAnd(hFile, lpCommTimeouts, [&](TSerialPort& port) {
        return port.SetTimeouts(*lpCommTimeouts) ? TRUE : FALSE;
    });
}

BOOL BuildCommDCBA(LPCSTR lpDef, DCB* lpDCB) {
    if (lpDef == nullptr || lpDCB == nullptr) {
        errno = EINVAL;
        return FALSE;
    }
    return BuildDcb(lpDef, lpDCB) ? TRUE : FALSE;
}
