// The table from HANDLE values to ports on Windows. A value is the layer's own, from a counter,
// and is never given out again, so a stale handle can only ever fail; the Windows handle of the
// device stays inside the port.
#pragma once

#include "SerialPort.h"
#include "comm/Comm.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

class TPortTable {
public:
    // Never 0 and never INVALID_HANDLE_VALUE.
    HANDLE Add(std::shared_ptr<TSerialPort> port);
    // Null for 0, INVALID_HANDLE_VALUE and every handle not (or no longer) in the table.
    std::shared_ptr<TSerialPort> Find(HANDLE handle) const;
    std::shared_ptr<TSerialPort> Remove(HANDLE handle);

private:
    mutable std::mutex FMutex;
    std::uintptr_t FNext = 1;
    std::unordered_map<std::uintptr_t, std::shared_ptr<TSerialPort>> FPorts;
};

TPortTable& Ports();

// Runs `call(port)` on the handle's port while holding it entered, so the port stays alive, and
// its close waits, until the call returns. A handle that is unknown or closing fails with EBADF
// before anything is touched.
template <typename Call> BOOL WithPort(HANDLE handle, Call&& call) {
    const std::shared_ptr<TSerialPort> port = Ports().Find(handle);
    if (!port) {
        errno = EBADF;
        return FALSE;
    }
    const TPortCall portCall(*port);
    if (!portCall.Entered()) {
        errno = EBADF;
        return FALSE;
    }
    return call(*port);
}

// WithPort for a call that needs `pointer`: EINVAL when it is null.
template <typename Call> BOOL WithPortAnd(HANDLE handle, const void* pointer, Call&& call) {
    return WithPort(handle, [&](TSerialPort& port) {
        if (pointer == nullptr) {
            errno = EINVAL;
            return FALSE;
        }
        return call(port);
    });
}
