// The device behind a port, which may go away and come back: the one open now, or none while
// it is lost, in which case the port's path is opened again at most once every kReopenInterval.
#pragma once

#include "Deadline.h"
#include "Device.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class Connection {
public:
    static constexpr std::chrono::milliseconds kReopenInterval{200};

    // Sets a newly opened device up as the lost one was; false with errno set.
    using SetUp = std::function<bool(int fd)>;

    Connection(std::string path, std::shared_ptr<Device> device);

    // The device for one call, which keeps it open for as long as it holds it. While the device
    // is lost, a reopen is tried first when one is due; null, with errno EIO, while it stays lost.
    std::shared_ptr<Device> current(const SetUp& setUp);

    // Counts `device` as lost, unless it has already been replaced.
    void lose(const std::shared_ptr<Device>& device);

    // Gives the device up; only once no call holds it. Returns 0, or -1 with errno set when the
    // final close fails.
    int close();

private:
    void reopen(const SetUp& setUp);

    const std::string path_;
    std::mutex mutex_;
    std::shared_ptr<Device> open_;
    std::shared_ptr<Device> heldLost_;
    Clock::time_point nextReopen_{};
};
