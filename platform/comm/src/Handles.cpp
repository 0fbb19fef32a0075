// Opening and closing ports: CreateFileA and CloseHandle.
#include "DeviceName.h"
#include "HandleTable.h"
#include "TermiosSettings.h"
#include "comm/Comm.h"

#include <sys/eventfd.h>
#include <termios.h>

#include <cerrno>
#include <new>

namespace {

// Each value must match exactly: read access alone, a share mode or a single extra flag bit makes
// the open fail with EINVAL.
bool SupportedOpen(DWORD access, DWORD shareMode, DWORD disposition, DWORD flags) {
    return access == (GENERIC_READ | GENERIC_WRITE) && shareMode == 0 &&
           disposition == OPEN_EXISTING && flags == 0;
}

// What a freshly opened port reports before any SetCommState: the device's own line settings,
// binary mode, and DTR and RTS raised as Linux raises them on open.
DCB InitialState(const termios& settings) {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    return DcbFromTermios(settings, dcb);
}

// The port enters the table last, when it is complete, so no other thread can find a half-built
// one. A failure on the way returns before any handle value has been used up.
HANDLE OpenHandle(const char* name) {
    std::string path = DevicePathFor(name);
    std::optional<Device> device = Device::Open(path);
    if (!device) {
        return INVALID_HANDLE_VALUE;
    }
    termios settings{};
    if (::tcgetattr(device->fd(), &settings) != 0) {
        return INVALID_HANDLE_VALUE;
    }
    // Non-blocking, because Interrupts drains it with a plain read that must return even when the
    // counter is already 0.
    UniqueFd wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wakeFd.valid()) {
        return INVALID_HANDLE_VALUE;
    }
    auto port =
        std::make_shared<Port>(std::move(path), std::make_shared<Device>(std::move(*device)),
                               std::move(wakeFd), InitialState(settings));
    return Handles().add(std::move(port));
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
    // Callers expect a handle or errno, so running out of memory while the port is built becomes
    // ENOMEM instead of an exception.
    try {
        return OpenHandle(lpFileName);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return INVALID_HANDLE_VALUE;
    }
}

// Removing the handle first makes later calls, a second CloseHandle included, fail with EBADF.
// Calls that already found the port are handled by Port::close(), which waits for them, and the
// local pointer keeps the port alive meanwhile.
BOOL CloseHandle(HANDLE hObject) {
    const std::shared_ptr<Port> port = Handles().remove(hObject);
    if (!port) {
        errno = EBADF;
        return FALSE;
    }
    // The handle is gone even when this reports failure, so the close cannot be retried.
    return port->close() == 0 ? TRUE : FALSE;
}
