/*
 * Blocks the stop signals, installs a handler that sets a flag, and prepares the mask under which
 * a wait lets them in.
 */
#include "StopSignals.h"

#include <cerrno>
#include <system_error>

namespace {

constexpr int Stops[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t stopArrived = 0;

void noteStop(int) {
    stopArrived = 1;
}

[[noreturn]] void fail() {
    throw std::system_error(errno, std::generic_category(), "cannot catch signals");
}

} // namespace

StopSignals::StopSignals() {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : Stops)
        sigaddset(&stops, signal);
    // waitMask_ receives the former mask. Removing just the stop signals from it lets them through
    // even if they were blocked at the start, and keeps other blocked signals blocked.
    if (sigprocmask(SIG_BLOCK, &stops, &waitMask_) != 0)
        fail();
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : Stops) {
        if (sigaction(signal, &action, nullptr) != 0)
            fail();
        sigdelset(&waitMask_, signal);
    }
}

bool StopSignals::arrived() const {
    return stopArrived != 0;
}
