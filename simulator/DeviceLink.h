#pragma once

#include <string>

// A symbolic link at a fixed path to the device, for the console to open. Only a link that an
// earlier run left at the path (the user's own, to a pseudo-terminal) is replaced; anything else
// there is left alone and the link is not made.
class DeviceLink {
public:
    // Throws std::runtime_error when the link cannot be made.
    DeviceLink(std::string path, std::string device);
    // Removes the link, unless it has been replaced by another since.
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

private:
    bool stillOurs() const;

    std::string path_;
    std::string device_;
};
