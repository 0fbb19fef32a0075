#pragma once

#include <cstdint>
#include <string>

// Where the simulated device puts the codes it sends and the events it goes through.
class DeviceOutput {
public:
    virtual ~DeviceOutput() = default;
    virtual void send(std::uint8_t code) = 0;
    virtual void note(const std::string& event) = 0;
};
