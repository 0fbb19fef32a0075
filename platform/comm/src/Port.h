// The object behind one HANDLE: the device, the waiters' wake-ups, and the settings the handle
// was given (kept here so that a device that comes back is set up as the lost one was).
#pragma once

#include "Connection.h"
#include "Interrupts.h"
#include "comm/Comm.h"

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

class Port {
public:
    Port(std::string path, std::shared_ptr<Device> device, UniqueFd eventFd, const DCB& state);

    Interrupts& interrupts() { return interrupts_; }

    COMMTIMEOUTS timeouts() const;
    void setTimeouts(const COMMTIMEOUTS& timeouts);
    DCB state() const;
    // Applies `dcb` to the device and keeps it as the port's state; false with errno set.
    bool applyState(int fd, const DCB& dcb);
    DWORD mask() const;
    void setMask(DWORD mask);

    // Runs `call(fd)` on the device, which stays open until the call returns. While the device
    // is lost this fails with EIO (after trying to reopen it, when that is due); a call that
    // fails with EIO has found the device gone, which makes it lost.
    template <typename Call> BOOL withDevice(Call&& call) {
        const std::shared_ptr<Device> device =
            connection_.current([this](int fd) { return restoreState(fd); });
        if (!device) {
            return FALSE;
        }
        const BOOL result = call(device->fd());
        if (!result && errno == EIO) {
            connection_.lose(device);
        }
        return result;
    }

    // A call brackets its use of the port with enter() and leave(). enter() fails once close()
    // has begun; close() waits for every call that entered to leave.
    bool enter();
    void leave();

    // Wakes every waiter, waits until no call is inside, then closes the device. Returns 0, or
    // -1 with errno set when the final close fails.
    int close();

private:
    bool restoreState(int fd);

    Connection connection_;
    Interrupts interrupts_;

    mutable std::mutex settingsMutex_;
    COMMTIMEOUTS timeouts_{};
    DWORD mask_ = 0;

    // Also held while the state is applied, so a device that is reopened meanwhile gets the
    // state that the port ends up with.
    mutable std::mutex stateMutex_;
    DCB state_;

    std::mutex usersMutex_;
    std::condition_variable usersLeft_;
    int users_ = 0;
    bool closing_ = false;
};

// Holds a port entered for the length of one call.
class PortCall {
public:
    explicit PortCall(Port& port) : port_(port), entered_(port.enter()) {}
    ~PortCall() {
        if (entered_) {
            port_.leave();
        }
    }
    PortCall(const PortCall&) = delete;
    PortCall& operator=(const PortCall&) = delete;

    bool entered() const { return entered_; }

private:
    Port& port_;
    const bool entered_;
};
