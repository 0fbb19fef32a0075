// bench_reference_echo DEVICE [CODE:ANSWER ...]: the least a program does to answer the acceptor,
// without a window or a log: it opens the port as the console does (50 ms inter-byte timeout),
// waits for input, reads a batch and answers every code of the table in it with its answer, all
// of a batch's answers in one write as the console sends them, on one thread, until it is stopped.
// CODE and ANSWER are two hexadecimal digits; the table is 80:02 unless given. The latency and cost
// benchmarks set the console beside it.
#include "PortOps.h"
#include "TransactionState.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using AnswerTable = std::array<std::optional<std::uint8_t>, 256>;

std::optional<AnswerTable> ReadTable(int Count, char** Entries) {
    AnswerTable table;
    if (Count == 0)
        table[0x80] = 0x02;
    for (int i = 0; i < Count; ++i) {
        const std::string entry = Entries[i];
        if (entry.size() != 5 || entry[2] != ':')
            return std::nullopt;
        try {
            table[std::stoul(entry.substr(0, 2), nullptr, 16)] =
                static_cast<std::uint8_t>(std::stoul(entry.substr(3), nullptr, 16));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return table;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<AnswerTable> answers =
        argc >= 2 ? ReadTable(argc - 2, argv + 2) : std::nullopt;
    if (!answers) {
        std::fprintf(stderr, "usage: bench_reference_echo DEVICE [CODE:ANSWER ...]\n");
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
        std::uint8_t replies[4999];
        DWORD count = 0;
        DWORD replied = 0;
        ReadFile(PortHandle, batch, sizeof batch, &count, nullptr);
        for (DWORD i = 0; i < count; ++i)
            if (const std::optional<std::uint8_t> answer = (*answers)[batch[i]])
                replies[replied++] = *answer;
        SendBytes(replies, replied);
    }
}
