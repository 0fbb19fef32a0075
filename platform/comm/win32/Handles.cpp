// Opening and closing ports: CreateFileA and CloseHandle; QueryDosDeviceA, which the link uses to
// name a port's device.
#include "PortName.h"
#include "PortTable.h"
#include "comm/Comm.h"

#include <cerrno>
#include <new>

namespace {

bool SupportedOpen(DWORD access, DWORD shareMode, DWORD disposition, DWORD flags) {
    return access == (GENERIC_READ | GENERIC_WRITE) && shareMode == 0 &&
           disposition == OPEN_EXISTING && flags == 0;
}

// A new handle starts with all timeouts 0 and an event mask of 0, whatever the driver kept from
// the port's last user.
HANDLE OpenHandle(const char* name) {
    std::string windowsName = WindowsNameFor(name);
    std::shared_ptr<TKernel32Port> device = TKernel32Port::Open(windowsName);
    if (!device) {
        return INVALID_HANDLE_VALUE;
    }
    const COMMTIMEOUTS none{};
    DCB state{};
    if (!device->SetTimeouts(&none) || !device->SetMask(0) || !device->GetState(&state)) {
        return INVALID_HANDLE_VALUE;
    }
    state.DCBlength = sizeof(DCB);
    return Ports().Add(
        std::make_shared<TSerialPort>(std::move(windowsName), std::move(device), state));
}

} // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   SECURITY_ATTRIBUTES* /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/) {
    if (lpFileName == nullptr || *lpFileName == '\0') {
        errno = ENOENT;
        return INVALID_HANDLE_VALUE;
    }
    if (!SupportedOpen(dwDesiredAccess, dwShareMode, dwCreationDisposition, dwFlagsAndAttributes)) {
        errno = EINVAL;
        return INVALID_HANDLE_VALUE;
    }
    try {
        return OpenHandle(lpFileName);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return INVALID_HANDLE_VALUE;
    }
}

BOOL CloseHandle(HANDLE hObject) {
    const std::shared_ptr<TSerialPort> port = Ports().Remove(hObject);
    if (!port) {
        errno = EBADF;
        return FALSE;
    }
    port->Close();
    return TRUE;
}

DWORD QueryDosDeviceA(LPCSTR lpDeviceName, LPSTR lpTargetPath, DWORD ucchMax) {
    // Windows lists every DOS device for a null name; here that is no device.
    if (lpDeviceName == nullptr || *lpDeviceName == '\0') {
        errno = ENOENT;
        return 0;
    }
    if (lpTargetPath == nullptr) {
        errno = EINVAL;
        return 0;
    }
    return DosDeviceTarget(lpDeviceName, lpTargetPath, ucchMax);
}
