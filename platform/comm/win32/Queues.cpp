// ClearCommError and PurgeComm: what the driver holds, and throwing it away. The aborts end the
// calls blocked on the handle through their watches (each cancels its own operation).
#include "PortTable.h"
#include "comm/Comm.h"

#include <cerrno>

BOOL ClearCommError(HANDLE hFile, LPDWORD lpErrors, COMSTAT* lpStat) {
    return WithPort(hFile, [&](TSerialPort& port) {
        std::uint32_t errors = 0;
        COMSTAT stat{};
        // The driver fills locals, so the caller's records stay untouched on failure and either
        // pointer may be null.
        if (!port.WithDevice([&](TKernel32Port& device) {
                return device.ClearError(errors, &stat) ? TRUE : FALSE;
            })) {
            return FALSE;
        }
        if (lpErrors != nullptr) {
            *lpErrors = errors;
        }
        if (lpStat != nullptr) {
            *lpStat = stat;
        }
        return TRUE;
    });
}

BOOL PurgeComm(HANDLE hFile, DWORD dwFlags) {
    return WithPort(hFile, [&](TSerialPort& port) {
        constexpr DWORD kKnown = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
        constexpr DWORD kClears = PURGE_TXCLEAR | PURGE_RXCLEAR;
        // Checked before anything is raised, so a call with an unknown flag aborts nothing.
        if (dwFlags & ~kKnown) {
            errno = EINVAL;
            return FALSE;
        }
        const Causes aborts = ((dwFlags & PURGE_RXABORT) ? kReadAborted : 0U) |
                              ((dwFlags & PURGE_TXABORT) ? kWriteAborted : 0U);
        // Raised outside WithDevice, so blocked calls are woken even while the device is lost.
        if (aborts != 0) {
            port.Wakeups().Raise(aborts);
        }
        if (!(dwFlags & kClears)) {
            return TRUE;
        }
        // Only the clear bits reach the driver: PURGE_RXABORT | PURGE_RXCLEAR raises kReadAborted
        // above and passes on PURGE_RXCLEAR alone.
        return port.WithDevice(
            [&](TKernel32Port& device) { return device.Purge(dwFlags & kClears) ? TRUE : FALSE; });
    });
}
