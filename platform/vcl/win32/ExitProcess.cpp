#include "vcl/Classes.h"
#include "vcl/System.h"

#include "WinApi.h"

#include <cstdio>

void ExitProcess(unsigned int ExitCode) {
    // A thread still waiting in a hand-off is released rather than left to the window's thread.
    SetApplicationEnding();
    // TerminateProcess, not kernel32's ExitProcess: that one runs every library's detaching while
    // other threads may hold the locks it needs. Flush what the process printed so nothing is lost.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), ExitCode);
    for (;;) // the termination may finish after the call has returned
        Sleep(INFINITE);
}
