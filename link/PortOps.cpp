#include "PortOps.h"

#include "PortDiagnostics.h"
#include "TransactionState.h"

#include <cerrno>

namespace {

constexpr DWORD InterByteTimeoutMs = 50;
// A steady trickle of bytes would otherwise keep one read open for as long as it lasts: a batch
// is handed over at the latest this long after the read began, that is after its first byte.
constexpr DWORD BatchTimeoutMs = 50;
// A device that takes no more bytes (XOFF, CTS held low, a full queue) would otherwise hold a send,
// and with it the window, for good: one byte that cannot go out within this long fails.
constexpr DWORD SendTimeoutMs = 200;

void SetTimeouts(HANDLE Handle) {
    COMMTIMEOUTS timeouts{};
    GetCommTimeouts(Handle, &timeouts); // on failure the zeroed record stands
    timeouts.ReadIntervalTimeout = InterByteTimeoutMs;
    // Total timeouts that the port already has are kept.
    if (timeouts.ReadTotalTimeoutMultiplier == 0 && timeouts.ReadTotalTimeoutConstant == 0)
        timeouts.ReadTotalTimeoutConstant = BatchTimeoutMs;
    if (timeouts.WriteTotalTimeoutMultiplier == 0 && timeouts.WriteTotalTimeoutConstant == 0)
        timeouts.WriteTotalTimeoutConstant = SendTimeoutMs;
    SetCommTimeouts(Handle, &timeouts);
}

// Settings the port does not take leave it as it was; the operator is told why on stderr.
void ApplySettings(HANDLE Handle, const char* PortName, const char* PortSettings) {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    GetCommState(Handle, &dcb);
    if (!BuildCommDCBA(PortSettings, &dcb))
        return ReportUnreadableSettings(PortName, PortSettings);
    if (!SetCommState(Handle, &dcb))
        ReportRefusedSettings(PortName, PortSettings, errno);
}

} // namespace

int OpenPort(HANDLE& Handle, const char* PortName, const char* PortSettings) {
    if (Handle != 0 && Handle != INVALID_HANDLE_VALUE)
        return 2;
    Handle =
        CreateFileA(PortName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (Handle == INVALID_HANDLE_VALUE) {
        const int error = errno;
        ReportOpenFailure(PortName, error);
        errno = error; // for the caller's message
        return 0;
    }
    // A port that takes neither the timeouts nor the settings still counts as open: the
    // acceptor may work with the driver's defaults, and the operator sees the link in the log.
    SetTimeouts(Handle);
    ApplySettings(Handle, PortName, PortSettings);
    // What reached the port before it was opened (a USB adapter may hold bytes until then)
    // belongs to no conversation with this console.
    PurgeComm(Handle, PURGE_RXCLEAR);
    return 1;
}

BOOL SendBytes(const BYTE* Bytes, DWORD Count) {
    if (Count == 0)
        return TRUE;
    TxByte = Bytes[Count - 1];
    DWORD written = 0;
    return WriteFile(PortHandle, Bytes, Count, &written, nullptr);
}

BOOL ClosePort(HANDLE& Handle) {
    SetCommMask(Handle, 0);
    PurgeComm(Handle, PURGE_RXABORT);
    return CloseHandle(Handle);
}
