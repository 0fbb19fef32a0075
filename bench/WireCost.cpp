// bench_wire_cost: the processor time the program spends on each code that arrives at the wire,
// counted by the kernel (user plus system time of all its threads), for a flood of 0x2F status
// reports and for a mix of what an acceptor sends in service (escrow reports, credits, returns,
// power-ups, answered with 0x02, escrow endings, status reports). The codes are written as fast
// as the pseudo-terminal takes them; the time is read once every answer has come and the window
// has caught up with its log, so it holds the reading, the handling, the log and its painting.
// Beside it, by turns, bench_reference_echo reads the same streams and gives the same answers
// without a window or a log: what the reading and the writes cost on their own. What a journal
// adds is bench_journal_cost's.
#include "ChildProcess.h"
#include "CodeStream.h"
#include "Figures.h"
#include "LineRate.h"
#include "OffscreenConsole.h"
#include "ProcessStat.h"
#include "ServiceStreams.h"
#include "WireStream.h"

#include <iostream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr std::size_t Codes = 2000000;
// Each figure is the median of this many rounds: the kernel's share of the cost, waking the other
// end of the pseudo-terminal for every answer, varies from round to round.
constexpr int RoundCount = 3;
// The cost before the log was reworked, measured with this benchmark; the mix's target is half
// of it, the flood's 0.04 us.
constexpr double FloodMicrosecondsBefore = 0.47;
constexpr double MixMicrosecondsBefore = 1.91;
constexpr double FloodTargetMicroseconds = 0.04;

// Processor time per byte written, in microseconds, the answers that came and how many came a
// second (from the first byte written to the last answer).
struct Cost {
    double Microseconds;
    double AnswersPerSecond;
    Bytes Answers;
};

Cost CostOf(PtyFixture& Device, pid_t Program, const Bytes& Codes) {
    const double before = CpuSeconds(Program);
    const FedOutcome fed = FeedCodes(Device, Codes);
    std::this_thread::sleep_for(1s); // the window catches up with its log
    const double seconds = CpuSeconds(Program) - before;
    return {.Microseconds = 1e6 * seconds / static_cast<double>(Codes.size()),
            .AnswersPerSecond = static_cast<double>(fed.Answers.size()) / fed.Seconds,
            .Answers = fed.Answers};
}

// The costs of every round of one stream, and whether each round was answered as expected.
struct Rounds {
    std::vector<double> Microseconds;
    std::vector<double> AnswersPerSecond;
    bool AllAnswered = true;

    void Add(const Cost& Measured, const Bytes& Expected) {
        Microseconds.push_back(Measured.Microseconds);
        AnswersPerSecond.push_back(Measured.AnswersPerSecond);
        AllAnswered = AllAnswered && Measured.Answers == Expected;
    }
};

// Per answer, and answers a second, where a stream has many answers.
std::string AnswerFigures(const Rounds& Measured, double BytesPerAnswer) {
    return Fixed(Median(Measured.Microseconds) * BytesPerAnswer, 3) + " us/answer, " +
           Count(Median(Measured.AnswersPerSecond)) + " answers/s";
}

// A stream fed to the console and to the reference echo, by turns.
struct Stream {
    std::string What;
    Bytes Codes;
    Bytes Answers;
    double Before;
    double Target; // processor per byte, in microseconds
    Rounds Console;
    Rounds Echo;
};

Row CostRow(const Stream& Fed) {
    const double lineMicroseconds = 1e6 / LineRateCodesPerSecond;
    const double figure = Median(Fed.Console.Microseconds);
    const double answered = Fed.Console.AllAnswered ? static_cast<double>(Fed.Answers.size()) : 0;
    const double bytesPerAnswer =
        static_cast<double>(Fed.Codes.size()) / static_cast<double>(Fed.Answers.size());
    const bool manyAnswers = Fed.Answers.size() > 1;
    return {.Measure = "CPU per code at the wire, " + Fed.What + " (median of " +
                       std::to_string(RoundCount) + ")",
            .Figure = Fixed(figure, 3) + " us/byte, " +
                      (manyAnswers ? AnswerFigures(Fed.Console, bytesPerAnswer) + ", " : "") +
                      Count(answered) + "/" + Count(static_cast<double>(Fed.Answers.size())) +
                      " answers as expected",
            .Reference = "line time " + Fixed(lineMicroseconds, 1) + " us; before " +
                         Fixed(Fed.Before, 2) + " us; echo without window " +
                         Fixed(Median(Fed.Echo.Microseconds), 3) + " us" +
                         (manyAnswers ? ", " + AnswerFigures(Fed.Echo, bytesPerAnswer) : ""),
            .Ratio = figure / Fed.Before,
            .Target = "<= " + Fixed(Fed.Target, 2) + " us, all answered",
            .Met = Fed.Console.AllAnswered && figure <= Fed.Target};
}

} // namespace

int main() {
    try {
        PtyFixture device;
        PtyFixture echoDevice;
        OffscreenConsole console(device.SlavePath());
        // The same answers as the console's to both streams: 0x02 to the power-up reports, 0x0F
        // to the switched-off bill's type byte.
        ChildProcess echo(BA_REFERENCE_ECHO, {echoDevice.SlavePath(), "80:02", "8F:02", "45:0F"},
                          ChildProcess::Options{});
        console.WaitUntilLinked();
        WaitUntilHolding(echo.Pid(), echoDevice.SlavePath(), "bench_reference_echo");
        Stream streams[] = {
            {.What = Count(Codes) + " x 0x2F",
             .Codes = StatusFlood(Codes),
             .Answers = StatusFloodAnswers(),
             .Before = FloodMicrosecondsBefore,
             .Target = FloodTargetMicroseconds,
             .Console = {},
             .Echo = {}},
            {.What = "mix of " + Count(static_cast<double>(Codes)) + " bytes",
             .Codes = ServiceMix(Codes),
             .Answers = ServiceMixAnswers(Codes),
             .Before = MixMicrosecondsBefore,
             .Target = MixMicrosecondsBefore / 2,
             .Console = {},
             .Echo = {}},
        };
        // Round by round and stream by stream, so that the console and the echo see the machine
        // as busy as it is.
        for (int round = 0; round < RoundCount; ++round)
            for (Stream& fed : streams) {
                fed.Console.Add(CostOf(device, console.Pid(), fed.Codes), fed.Answers);
                fed.Echo.Add(CostOf(echoDevice, echo.Pid(), fed.Codes), fed.Answers);
            }
        bool allAnswered = true;
        for (const Stream& fed : streams) {
            Print(CostRow(fed));
            allAnswered = allAnswered && fed.Console.AllAnswered && fed.Echo.AllAnswered;
        }
        return allAnswered ? 0 : 1;
    } catch (const std::exception& E) {
        std::cerr << "bench_wire_cost: " << E.what() << std::endl;
        return 1;
    }
}
