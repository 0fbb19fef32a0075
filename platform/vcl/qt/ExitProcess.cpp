#include "vcl/Classes.h"
#include "vcl/System.h"

#include <cstdio>
#include <unistd.h>

void ExitProcess(unsigned int ExitCode) {
    // A thread still waiting in a hand-off is released rather than left to the window's thread.
    SetApplicationEnding();
    // _exit, not exit: other threads may still be running, and static destructors must not pull
    // objects from under them. Flush what the process printed so nothing is lost.
    std::fflush(nullptr);
    _exit(static_cast<int>(ExitCode));
}
