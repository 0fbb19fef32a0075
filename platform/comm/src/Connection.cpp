#include "Connection.h"

#include <termios.h>

#include <cerrno>
#include <new>
#include <optional>

Connection::Connection(std::string path, std::shared_ptr<Device> device)
    : path_(std::move(path)), open_(std::move(device)) {}

std::shared_ptr<Device> Connection::current(const SetUp& setUp) {
    std::lock_guard lock(mutex_);
    if (!open_ && Clock::now() >= nextReopen_) {
        reopen(setUp);
    }
    if (!open_) {
        errno = EIO;
    }
    return open_;
}

// A hung-up descriptor never works again: the kernel has cut it off from the device for good
// (a pseudo-terminal whose master closed reports POLLHUP on it for ever). Only a new open of
// the path reaches the device that came back, and it resolves a link anew, which matters: a
// simulator started again re-creates its link to a new /dev/pts/N.
//
// What the driver received before the device is handed to the calls belongs to no exchange with
// this handle (and what came before the line was set up may not even be at its speed): it is
// dropped, so the first read sees only what the device sends from now on.
void Connection::reopen(const SetUp& setUp) {
    nextReopen_ = Clock::now() + kReopenInterval;
    std::optional<Device> device = Device::Open(path_);
    if (!device || !setUp(device->fd()) || ::tcflush(device->fd(), TCIFLUSH) != 0) {
        return;
    }
    try {
        open_ = std::make_shared<Device>(std::move(*device));
    } catch (const std::bad_alloc&) {
        return; // the device stays lost, and the next attempt may find memory
    }
    heldLost_.reset();
}

void Connection::lose(const std::shared_ptr<Device>& device) {
    std::lock_guard lock(mutex_);
    if (device != open_) {
        return;
    }
    nextReopen_ = Clock::now() + kReopenInterval;
    // A lost pseudo-terminal is kept open: while it is, its number cannot go to a new terminal,
    // so a handle opened on /dev/pts/N never takes over somebody else's terminal. Any other
    // device is let go as soon as no call uses it, because a USB serial driver gives a
    // re-plugged adapter its old name only once every descriptor of the old one is closed.
    if (open_->pseudoTerminal()) {
        heldLost_ = open_;
    }
    open_.reset();
}

int Connection::close() {
    std::lock_guard lock(mutex_);
    heldLost_.reset();
    if (!open_) {
        return 0;
    }
    const int closed = open_->close();
    open_.reset();
    return closed;
}
