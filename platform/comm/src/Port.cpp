/*
 * Keeps a port's settings, counts the calls inside it and closes it when they have left. Separate
 * mutexes guard the timeouts and mask, the DCB, and the call count, so applying a DCB to a slow
 * device does not hold up the others.
 */
#include "Port.h"

#include "LineSettings.h"

#include <cerrno>

Port::Port(std::string path, std::shared_ptr<Device> device, UniqueFd eventFd, const DCB& state)
    : connection_(std::move(path), std::move(device)), interrupts_(std::move(eventFd)),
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
    std::lock_guard lock(stateMutex_);
    return state_;
}

bool Port::applyState(int fd, const DCB& dcb) {
    std::lock_guard lock(stateMutex_);
    if (!ApplyDcb(fd, dcb)) {
        return false;
    }
    // Kept only once the device has taken it, so restoreState() never reapplies a refused block.
    state_ = dcb;
    return true;
}

bool Port::restoreState(int fd) {
    std::lock_guard lock(stateMutex_);
    return ApplyDcb(fd, state_);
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
    // The closer may go on as soon as users_ is 0, so the caller must still own the port here;
    // WithPort's pointer outlives its PortCall.
    usersLeft_.notify_all();
    errno = saved;
}

int Port::close() {
    {
        std::lock_guard lock(usersMutex_);
        closing_ = true;
    }
    // Without this wake-up, a call blocked without a deadline would never leave and the wait below
    // would not end.
    interrupts_.close();
    std::unique_lock lock(usersMutex_);
    usersLeft_.wait(lock, [this] { return users_ == 0; });
    return connection_.close();
}
