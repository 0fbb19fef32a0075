#pragma once

#include <signal.h>

// SIGINT, SIGTERM and SIGHUP ask the simulator to stop. From construction on, they are held back
// except while it waits (ppoll with waitMask()), so they end a wait and interrupt nothing else.
// They stay so until the process ends.
class StopSignals {
public:
    StopSignals();

    const sigset_t* waitMask() const { return &waitMask_; }
    bool arrived() const;

private:
    sigset_t waitMask_;
};
