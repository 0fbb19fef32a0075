// A serial device file held open exclusively by one port.
#pragma once

#include "UniqueFd.h"

#include <termios.h>

#include <optional>
#include <string>

class Device {
public:
    // Opens `path` for reading and writing, non-blocking (all waiting is done with poll), takes
    // it for this handle alone and puts it in raw mode. Fails with errno set; a device that
    // another handle or process holds fails with EBUSY. The line settings found at the open are
    // put back when the device is given up.
    static std::optional<Device> Open(const std::string& path);

    Device(Device&&) noexcept = default;
    Device& operator=(Device&&) = delete;
    ~Device();

    int fd() const { return fd_.get(); }
    // Whether this is the slave side of a pseudo-terminal.
    bool pseudoTerminal() const { return pseudoTerminal_; }

    // Gives the device up; returns 0, or -1 with errno set when the final close fails.
    int close();

private:
    explicit Device(UniqueFd fd) : fd_(std::move(fd)) {}
    void releaseExclusive();
    void restoreFoundSettings();

    UniqueFd fd_;
    std::optional<termios> found_;
    bool exclusive_ = false;
    bool pseudoTerminal_ = false;
};
