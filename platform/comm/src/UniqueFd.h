// A file descriptor that closes itself, so no error path of the serial layer can leak one.
#pragma once

#include <unistd.h>

#include <utility>

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Closes the descriptor now; returns close()'s result (0, or -1 with errno set).
    int reset() {
        if (fd_ < 0) {
            return 0;
        }
        // Linux releases the descriptor even when close() reports EINTR or EIO, so it is never
        // closed twice.
        return ::close(std::exchange(fd_, -1));
    }

private:
    int fd_ = -1;
};
