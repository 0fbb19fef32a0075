// The object behind one HANDLE: the device, the waiters' wake-ups, and the settings the handle
// was given (kept here so that the same port can be set up again on the same path).
#pragma once

#include "Device.h"
#include "Interrupts.h"
#include "comm/Comm.h"

#include <condition_variable>
#include <mutex>
#include <string>

class Port {
public:
    Port(std::string path, Device device, UniqueFd eventFd, const DCB& state);

    const std::string& path() const { return path_; }
    int fd() const { return device_.fd(); }
    Interrupts& interrupts() { return interrupts_; }

    COMMTIMEOUTS timeouts() const;
    void setTimeouts(const COMMTIMEOUTS& timeouts);
    DCB state() const;
    void setState(const DCB& state);
    DWORD mask() const;
    void setMask(DWORD mask);

    // A call brackets its use of the descriptor with enter() and leave(). enter() fails once
    // close() has begun; close() waits for every call that entered to leave.
    bool enter();
    void leave();

    // Wakes every waiter, waits until no call is inside, then closes the device. Returns 0, or
    // -1 with errno set when the final close fails.
    int close();

private:
    const std::string path_;
    Device device_;
    Interrupts interrupts_;

    mutable std::mutex settingsMutex_;
    DCB state_;
    COMMTIMEOUTS timeouts_{};
    DWORD mask_ = 0;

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
