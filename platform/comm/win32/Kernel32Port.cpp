// The kernel32 side of the serial layer: the only file besides LastError.cpp and Wakeups.cpp that
// sees windows.h.
#include "Kernel32Port.h"

#include "LastError.h"
#include "RecordLayout.h"
#include "Wakeups.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

static_assert(record_layout::IsWin32Layout<DCB, COMMTIMEOUTS, COMSTAT>(),
              "windows.h's serial records must have the layout that Comm.h's share");

namespace {

// A call on an open device. A USB adapter pulled out makes its calls fail as "access denied"
// as well as with the device errors, which all count as the device gone.
bool Failed() {
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EIO : ErrnoFromLastError();
    return false;
}

bool Succeeded(BOOL result) {
    return result ? true : Failed();
}

} // namespace

std::unique_ptr<TKernel32Port> TKernel32Port::Open(const std::string& windowsName) {
    const HANDLE file = ::CreateFileA(windowsName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A serial port that another program holds is refused as "access denied".
        errno = GetLastError() == ERROR_ACCESS_DENIED ? EBUSY : ErrnoFromLastError();
        return nullptr;
    }
    std::unique_ptr<TKernel32Port> port(new TKernel32Port(file));
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(file, &dcb)) {
        errno = ENOTTY;
        return nullptr;
    }
    return port;
}

TKernel32Port::~TKernel32Port() {
    ::CloseHandle(FFile);
}

bool TKernel32Port::GetState(void* dcb) const {
    DCB state{};
    state.DCBlength = sizeof state;
    if (!::GetCommState(FFile, &state)) {
        return Failed();
    }
    std::memcpy(dcb, &state, sizeof state);
    return true;
}

bool TKernel32Port::SetState(const void* dcb) {
    DCB state;
    std::memcpy(&state, dcb, sizeof state);
    state.DCBlength = sizeof state;
    return Succeeded(::SetCommState(FFile, &state));
}

bool TKernel32Port::SetTimeouts(const void* timeouts) {
    COMMTIMEOUTS values;
    std::memcpy(&values, timeouts, sizeof values);
    return Succeeded(::SetCommTimeouts(FFile, &values));
}

bool TKernel32Port::SetMask(std::uint32_t mask) {
    return Succeeded(::SetCommMask(FFile, mask));
}

bool TKernel32Port::ClearError(std::uint32_t& errors, void* comstat) {
    DWORD found = 0;
    COMSTAT stat{};
    if (!::ClearCommError(FFile, &found, &stat)) {
        return Failed();
    }
    errors = found;
    std::memcpy(comstat, &stat, sizeof stat);
    return true;
}

bool TKernel32Port::Purge(std::uint32_t flags) {
    return Succeeded(::PurgeComm(FFile, flags));
}

// Waits for the started operation or the watch. A raised watch cancels the operation; either way
// the operation has ended when this returns, so its OVERLAPPED and buffers may go.
bool TKernel32Port::Finish(void* overlapped, std::uint32_t& done, const TWatch& watch) {
    OVERLAPPED& started = *static_cast<OVERLAPPED*>(overlapped);
    const HANDLE waits[] = {started.hEvent, watch.WakeEvent()};
    const bool woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0;
    if (woken) {
        ::CancelIoEx(FFile, &started);
    }
    DWORD moved = 0;
    const BOOL completed = ::GetOverlappedResult(FFile, &started, &moved, TRUE);
    const DWORD error = completed ? ERROR_SUCCESS : GetLastError();
    done = moved;
    // A read or write that ran out of its COMMTIMEOUTS ends with what it moved.
    if (error == ERROR_SUCCESS || error == ERROR_TIMEOUT) {
        return true;
    }
    if (woken || error == ERROR_OPERATION_ABORTED) {
        errno = ECANCELED;
        return false;
    }
    SetLastError(error);
    return Failed();
}

namespace {

OVERLAPPED StartedOn(const TWatch& watch) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = watch.IoEvent();
    ResetEvent(overlapped.hEvent);
    return overlapped;
}

bool Started(BOOL result) {
    return result || GetLastError() == ERROR_IO_PENDING;
}

} // namespace

bool TKernel32Port::Read(void* buffer, std::uint32_t count, std::uint32_t& done,
                         const TWatch& watch) {
    done = 0;
    OVERLAPPED overlapped = StartedOn(watch);
    if (!Started(::ReadFile(FFile, buffer, count, nullptr, &overlapped))) {
        return Failed();
    }
    return Finish(&overlapped, done, watch);
}

bool TKernel32Port::Write(const void* buffer, std::uint32_t count, std::uint32_t& done,
                          const TWatch& watch) {
    done = 0;
    OVERLAPPED overlapped = StartedOn(watch);
    if (!Started(::WriteFile(FFile, buffer, count, nullptr, &overlapped))) {
        return Failed();
    }
    if (!Finish(&overlapped, done, watch)) {
        return false;
    }
    if (done < count) {
        // The write timeout passed: what is still queued must not leave later.
        ::PurgeComm(FFile, PURGE_TXCLEAR);
        errno = ETIMEDOUT;
        return false;
    }
    return true;
}

bool TKernel32Port::WaitEvent(std::uint32_t& events, const TWatch& watch) {
    DWORD found = 0;
    OVERLAPPED overlapped = StartedOn(watch);
    if (!Started(::WaitCommEvent(FFile, &found, &overlapped))) {
        return Failed();
    }
    std::uint32_t unused = 0;
    const bool ended = Finish(&overlapped, unused, watch);
    events = found;
    return ended;
}

bool BuildDcb(const char* definition, void* dcb) {
    DCB built;
    std::memcpy(&built, dcb, sizeof built);
    if (!::BuildCommDCBA(definition, &built)) {
        errno = EINVAL;
        return false;
    }
    std::memcpy(dcb, &built, sizeof built);
    return true;
}

std::uint32_t DosDeviceTarget(const char* name, char* target, std::uint32_t size) {
    const DWORD stored = ::QueryDosDeviceA(name, target, size);
    if (stored == 0) {
        ErrnoFromLastError();
    }
    return stored;
}
