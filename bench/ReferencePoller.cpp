// bench_reference_poller DEVICE: what the receiver was first designed to do, and nothing else. It
// opens the port and asks it for its queued input with ClearCommError back to back, never waiting,
// until it is stopped. The idle-cost benchmark sets the console beside it.
#include "comm/Comm.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_reference_poller DEVICE\n");
        return 2;
    }
    const HANDLE port =
        CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "bench_reference_poller: cannot open %s\n", argv[1]);
        return 1;
    }
    SetCommMask(port, EV_RXCHAR);
    for (;;) {
        DWORD errors = 0;
        COMSTAT status{};
        ClearCommError(port, &errors, &status);
    }
}
