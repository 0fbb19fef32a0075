// The driver's queue of bytes not yet sent on the line: how many it holds, and discarding them.
// Every use goes through this one interface, so that a test can stand in for a driver that
// really queues its output (a pseudo-terminal does not).
#pragma once

#include "comm/Comm.h"

class OutputQueue {
public:
    virtual ~OutputQueue() = default;

    // The bytes still queued; 0 where the driver does not count them. False with errno set when
    // the device cannot tell (after a hang-up, for one).
    virtual bool queued(int fd, DWORD& count) = 0;
    // Discards every queued byte; false with errno set.
    virtual bool flush(int fd) = 0;
};

// The queue in use: the termios driver's, unless a ScopedOutputQueue has put in another.
OutputQueue& CurrentOutputQueue();

// Puts `queue` in place of the current one for as long as it lives, then restores that one.
class ScopedOutputQueue {
public:
    explicit ScopedOutputQueue(OutputQueue& queue);
    ~ScopedOutputQueue();
    ScopedOutputQueue(const ScopedOutputQueue&) = delete;
    ScopedOutputQueue& operator=(const ScopedOutputQueue&) = delete;

private:
    OutputQueue* const previous_;
};
