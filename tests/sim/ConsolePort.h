#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The console's end of the line: the device opened by its path, in raw mode.
class ConsolePort {
public:
    explicit ConsolePort(const std::string& path);
    ~ConsolePort();
    ConsolePort(const ConsolePort&) = delete;
    ConsolePort& operator=(const ConsolePort&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The next byte from the device; empty if none comes within a generous bound.
    std::optional<std::uint8_t> nextByte();
    void send(std::uint8_t byte);

private:
    int fd_;
};
