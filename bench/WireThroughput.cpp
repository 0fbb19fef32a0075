// bench_wire_throughput: codes handled per second by the program itself. The device writes a
// stream of 0x2F and 0x80 by turns as fast as the pseudo-terminal takes it, and counts the 0x02
// answers: every 0x80 must be answered once.
#include "CodeStream.h"
#include "Figures.h"
#include "LineRate.h"
#include "OffscreenConsole.h"
#include "WireStream.h"

#include <iostream>

namespace {

constexpr std::size_t Codes = 100000;

} // namespace

int main() {
    try {
        PtyFixture device;
        OffscreenConsole console(device.SlavePath());
        console.WaitUntilLinked();
        const Bytes codes = LoggedCodes(Codes);
        const StreamOutcome outcome = StreamCodes(device, codes);
        const std::size_t expected = AnswersTo(codes);
        const bool complete =
            outcome.WrittenInFull && outcome.AllAccepts && outcome.Answers == expected;
        const double rate = static_cast<double>(codes.size()) / outcome.Seconds;
        Print({.Measure = "Throughput at the wire, program (" + Count(Codes) + " codes 0x2F/0x80)",
               .Figure = Count(rate) + " codes/s, " + Count(static_cast<double>(outcome.Answers)) +
                         "/" + Count(static_cast<double>(expected)) + " answered",
               .Reference = "line rate " + Count(LineRateCodesPerSecond) + " codes/s",
               .Ratio = rate / LineRateCodesPerSecond,
               .Target = ">= " + Fixed(TargetLineRates, 0) + " x line rate, all answered",
               .Met = complete && rate >= TargetLineRates * LineRateCodesPerSecond});
        return complete ? 0 : 1;
    } catch (const std::exception& E) {
        std::cerr << "bench_wire_throughput: " << E.what() << std::endl;
        return 1;
    }
}
