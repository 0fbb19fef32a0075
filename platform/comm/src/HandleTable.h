// The table from HANDLE values to ports. A value comes from a counter and is never given out
// again, so a stale handle can only ever fail.
#pragma once

#include "Port.h"
#include "comm/Comm.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

class HandleTable {
public:
    // Never 0 and never INVALID_HANDLE_VALUE.
    HANDLE add(std::shared_ptr<Port> port);
    // Null for 0, INVALID_HANDLE_VALUE and every handle not (or no longer) in the table.
    std::shared_ptr<Port> find(HANDLE handle) const;
    std::shared_ptr<Port> remove(HANDLE handle);

private:
    mutable std::mutex mutex_;
    std::uintptr_t next_ = 1;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Port>> ports_;
};

HandleTable& Handles();

// Runs `call(port)` on the handle's port while holding it entered, so the port stays alive, and
// its close waits, until the call returns. A handle that is unknown or closing fails with EBADF
// before anything is touched.
template <typename Call> BOOL WithPort(HANDLE handle, Call&& call) {
    const std::shared_ptr<Port> port = Handles().find(handle);
    if (!port) {
        errno = EBADF;
        return FALSE;
    }
    const PortCall portCall(*port);
    if (!portCall.entered()) {
        errno = EBADF;
        return FALSE;
    }
    return call(*port);
}

// Runs `transfer(port, fd)` for ReadFile and WriteFile: the arguments checked as those calls check
// them (a count to fill, no OVERLAPPED, a buffer unless nothing moves), the count set to 0, and the
// port's device held for the length of the transfer.
template <typename Transfer>
BOOL WithTransfer(HANDLE handle, const void* buffer, DWORD count, LPDWORD transferred,
                  OVERLAPPED* overlapped, Transfer&& transfer) {
    return WithPort(handle, [&](Port& port) {
        if (transferred == nullptr || overlapped != nullptr || (buffer == nullptr && count > 0)) {
            errno = EINVAL;
            return FALSE;
        }
        *transferred = 0;
        return port.withDevice([&](int fd) { return transfer(port, fd); });
    });
}
