#include "Port.h"

#include <cerrno>

Port::Port(std::string path, Device device, UniqueFd eventFd, const DCB& state)
    : path_(std::move(path)), device_(std::move(device)), interrupts_(std::move(eventFd)),
      state_(state) {}

COMMTIMEOUTS Port::timeouts() const {
    std::lock_guard lock(settingsMutex_);
    return timeouts_;
}

void Port::setTimeouts(const COMMTIMEOUTS& timeouts) {
    std::lock_guard lock(settingsMutex_);
    timeouts_ = timeouts;
}

DCB Port::state() const {
    std::lock_guard lock(settingsMutex_);
    return state_;
}

void Port::setState(const DCB& state) {
    std::lock_guard lock(settingsMutex_);
    state_ = state;
}

DWORD Port::mask() const {
    std::lock_guard lock(settingsMutex_);
    return mask_;
}

void Port::setMask(DWORD mask) {
    std::lock_guard lock(settingsMutex_);
    mask_ = mask;
}

bool Port::enter() {
    std::lock_guard lock(usersMutex_);
    if (closing_) {
        return false;
    }
    ++users_;
    return true;
}

void Port::leave() {
    // Callers report their own errno after leaving; waking the closer must not change it.
    const int saved = errno;
    {
        std::lock_guard lock(usersMutex_);
        --users_;
    }
    usersLeft_.notify_all();
    errno = saved;
}

int Port::close() {
    {
        std::lock_guard lock(usersMutex_);
        closing_ = true;
    }
    interrupts_.close();
    std::unique_lock lock(usersMutex_);
    usersLeft_.wait(lock, [this] { return users_ == 0; });
    return device_.close();
}
