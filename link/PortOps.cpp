#include "PortOps.h"

#include "PortDiagnostics.h"
#include "TransactionState.h"

#include <cerrno>

namespace {

constexpr DWORD InterByteTimeoutMs = 50;

void SetInterByteTimeout(HANDLE Handle) {
    COMMTIMEOUTS timeouts{};
    GetCommTimeouts(Handle, &timeouts); // on failure the zeroed record stands
    timeouts.ReadIntervalTimeout = InterByteTimeoutMs;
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
        ReportOpenFailure(PortName, errno);
        return 0;
    }
    // A port that takes neither the timeouts nor the settings still counts as open: the
    // acceptor may work with the driver's defaults, and the operator sees the link in the log.
    SetInterByteTimeout(Handle);
    ApplySettings(Handle, PortName, PortSettings);
    return 1;
}

BOOL SendByte(BYTE Value) {
    TxByte = Value;
    DWORD written = 0;
    return WriteFile(PortHandle, &TxByte, 1, &written, nullptr);
}

BOOL ClosePort(HANDLE& Handle) {
    SetCommMask(Handle, 0);
    PurgeComm(Handle, PURGE_RXABORT);
    return CloseHandle(Handle);
}
