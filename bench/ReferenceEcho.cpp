// bench_reference_echo DEVICE: the least the console does to answer a 0x80, without its window:
// it opens the port as the console does (50 ms inter-byte timeout), waits for input, reads a batch
// and answers every 0x80 in it with 0x02, on one thread, until it is stopped. The latency
// benchmark sets the console beside it.
#include "PortOps.h"
#include "TransactionState.h"

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_reference_echo DEVICE\n");
        return 2;
    }
    if (OpenPort(PortHandle, argv[1], "9600,n,8,1") != 1) {
        std::fprintf(stderr, "bench_reference_echo: cannot open %s\n", argv[1]);
        return 1;
    }
    SetCommMask(PortHandle, EV_RXCHAR);
    for (;;) {
        DWORD events = 0;
        if (!WaitCommEvent(PortHandle, &events, nullptr))
            return 1;
        std::uint8_t batch[4999];
        DWORD count = 0;
        ReadFile(PortHandle, batch, sizeof batch, &count, nullptr);
        for (DWORD i = 0; i < count; ++i)
            if (batch[i] == 0x80)
                SendByte(0x02);
    }
}
