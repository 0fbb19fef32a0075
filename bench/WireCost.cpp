// bench_wire_cost: the processor time the program spends on each code that arrives at the wire,
// counted by the kernel (user plus system time of all its threads), for a flood of 0x2F status
// reports and for a mix of what an acceptor sends in service (escrow reports, credits, returns,
// power-ups, answered with 0x02, escrow endings, status reports). The codes are written as fast
// as the pseudo-terminal takes them; the time is read once every answer has come and the window
// has caught up with its log, so it holds the reading, the handling, the log and its painting.
#include "CodeStream.h"
#include "Figures.h"
#include "LineRate.h"
#include "OffscreenConsole.h"
#include "ProcessStat.h"
#include "WireStream.h"

#include <iostream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr std::size_t Codes = 2000000;
constexpr std::uint8_t Accept = 0x02;
constexpr std::uint8_t PowerUp = 0x80;
// The cost before the log was reworked, measured with this benchmark; the targets are a third
// of it for the flood and half of it for the mix.
constexpr double FloodMicrosecondsBefore = 0.47;
constexpr double MixMicrosecondsBefore = 1.91;

Bytes Flood() {
    Bytes codes(Codes, 0x2F);
    codes.back() = PowerUp; // its answer tells that every code before it has been handled
    return codes;
}

// A cycle of what an acceptor sends in service: the escrow of a bill of type 1 (switched on: left
// to the operator), its credit, a status report, a power-up (answered), the escrow of a bill of
// type 6 (switched off: rejected), an escrow ending, a returned bill and the other power-up report
// (answered). Ten bytes; its answers are 0x02, 0x0F, 0x02.
const Bytes MixCycle = {0x81, 0x40, 0x10, 0x2F, 0x80, 0x81, 0x45, 0x21, 0x11, 0x8F};
const Bytes MixCycleAnswers = {0x02, 0x0F, 0x02};

Bytes Repeated(const Bytes& Cycle, std::size_t Times) {
    Bytes codes;
    for (std::size_t i = 0; i < Times; ++i)
        codes.insert(codes.end(), Cycle.begin(), Cycle.end());
    return codes;
}

// Processor time per byte written, in microseconds, and the answers that came.
struct Cost {
    double Microseconds;
    Bytes Answers;
};

Cost CostOf(PtyFixture& Device, pid_t Console, const Bytes& Codes) {
    const double before = CpuSeconds(Console);
    Cost cost{.Microseconds = 0, .Answers = FeedCodes(Device, Codes)};
    std::this_thread::sleep_for(1s); // the window catches up with its log
    cost.Microseconds = 1e6 * (CpuSeconds(Console) - before) / static_cast<double>(Codes.size());
    return cost;
}

Row CostRow(const std::string& What, const Cost& Measured, const Bytes& Expected, double Before,
            double Share) {
    const double lineMicroseconds = 1e6 / LineRateCodesPerSecond;
    const double target = Before * Share;
    const bool answered = Measured.Answers == Expected;
    return {.Measure = "CPU per code at the wire, " + What,
            .Figure = Fixed(Measured.Microseconds, 3) + " us/byte, " +
                      Count(static_cast<double>(answered ? Measured.Answers.size() : 0)) + "/" +
                      Count(static_cast<double>(Expected.size())) + " answers as expected",
            .Reference = "line time " + Fixed(lineMicroseconds, 1) + " us; before " +
                         Fixed(Before, 2) + " us",
            .Ratio = Measured.Microseconds / Before,
            .Target = "<= " + Fixed(target, 2) + " us, all answered",
            .Met = answered && Measured.Microseconds <= target};
}

} // namespace

int main() {
    try {
        PtyFixture device;
        OffscreenConsole console(device.SlavePath());
        console.WaitUntilLinked();
        const Cost flood = CostOf(device, console.Pid(), Flood());
        const Bytes floodAnswers{Accept};
        Print(CostRow(Count(Codes) + " x 0x2F", flood, floodAnswers, FloodMicrosecondsBefore,
                      1.0 / 3));
        const std::size_t cycles = Codes / MixCycle.size();
        const Cost mix = CostOf(device, console.Pid(), Repeated(MixCycle, cycles));
        const Bytes mixAnswers = Repeated(MixCycleAnswers, cycles);
        Print(CostRow("mix of " + Count(static_cast<double>(Codes)) + " bytes", mix, mixAnswers,
                      MixMicrosecondsBefore, 0.5));
        return flood.Answers == floodAnswers && mix.Answers == mixAnswers ? 0 : 1;
    } catch (const std::exception& E) {
        std::cerr << "bench_wire_cost: " << E.what() << std::endl;
        return 1;
    }
}
