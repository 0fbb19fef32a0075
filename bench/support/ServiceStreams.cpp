/*
 * Builds the benchmarks' code streams and the answers expected to them; a mix and its answers
 * match when both are made with the same Count.
 */
#include "ServiceStreams.h"

namespace {

constexpr std::uint8_t Accept = 0x02;
constexpr std::uint8_t PowerUp = 0x80;

const Bytes MixCycle = {0x81, 0x40, 0x10, 0x2F, 0x80, 0x81, 0x45, 0x21, 0x11, 0x8F};
const Bytes MixCycleAnswers = {0x02, 0x0F, 0x02};

Bytes Repeated(const Bytes& Cycle, std::size_t Times) {
    Bytes codes;
    codes.reserve(Cycle.size() * Times);
    for (std::size_t i = 0; i < Times; ++i)
        codes.insert(codes.end(), Cycle.begin(), Cycle.end());
    return codes;
}

} // namespace

Bytes StatusFlood(std::size_t Count) {
    Bytes codes(Count, 0x2F);
    // Count must be at least 1, as back() needs an element.
    codes.back() = PowerUp;
    return codes;
}

Bytes StatusFloodAnswers() {
    return {Accept};
}

Bytes ServiceMix(std::size_t Count) {
    // The division drops a partial cycle: a Count of 25 gives 2 cycles, 20 codes with 6 answers.
    return Repeated(MixCycle, Count / MixCycle.size());
}

Bytes ServiceMixAnswers(std::size_t Count) {
    return Repeated(MixCycleAnswers, Count / MixCycle.size());
}
