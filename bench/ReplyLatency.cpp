// bench_reply_latency: how long the console takes to answer a lone 0x80 at the wire. The device
// writes 0x80 after a pause longer than the 50 ms gap that ends a read, so that each 0x80 is a
// batch of its own, and times it from the write to the 0x02 read back. A batch ends only once
// 50 ms have passed after its last byte, so 50 ms is the floor. Beside the console, trial for
// trial, the same is timed for a window-less echo that answers straight from its read, which shows
// what the machine itself adds to the floor.
//
// Then the same inside a trickle: the device sends a 0x2F every 20 ms, so that the line is never
// quiet for 50 ms, and writes the 0x80 between two of them. A read that ends only at a quiet gap
// would hold the 0x80 until its buffer is full; a batch handed over at most 50 ms after its first
// byte is answered within the floor.
#include "ChildProcess.h"
#include "Figures.h"
#include "OffscreenConsole.h"
#include "PtyFixture.h"

#include <atomic>
#include <cmath>
#include <iostream>
#include <limits>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int Trials = 250;
constexpr int WarmUps = 3;
constexpr double FloorMs = 50;
constexpr auto PauseBeforeTrial = 60ms;
constexpr int TrickleTrials = 20;
constexpr auto TrickleStep = 20ms;
constexpr auto TrickleBeforeTrial = 100ms;
constexpr auto TrickleAnswerWait = 1s;

// The time from the 0x80 written to the 0x02 read back, in milliseconds; nothing when the answer
// is missing or wrong.
std::optional<double> OneTrial(PtyFixture& Device) {
    std::this_thread::sleep_for(PauseBeforeTrial);
    Device.Write({0x80});
    const auto written = std::chrono::steady_clock::now();
    const std::vector<std::uint8_t> answer = Device.ReadExactly(1, 2s);
    const auto answered = std::chrono::steady_clock::now();
    if (answer != std::vector<std::uint8_t>{0x02})
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(answered - written).count();
}

// A 0x2F every TrickleStep for as long as the object lives.
class Trickle {
public:
    explicit Trickle(PtyFixture& Device)
        : FWriter([this, &Device] {
              for (auto next = std::chrono::steady_clock::now(); !FStop; next += TrickleStep) {
                  Device.Write({0x2F});
                  std::this_thread::sleep_until(next + TrickleStep);
              }
          }) {}
    ~Trickle() {
        FStop = true;
        FWriter.join();
    }

private:
    std::atomic<bool> FStop{false};
    std::thread FWriter;
};

// The time from a 0x80 written inside a trickle to its 0x02, in milliseconds; nothing when no
// answer comes within TrickleAnswerWait. A late answer is taken away once the trickle has stopped.
std::optional<double> TrickleTrial(PtyFixture& Device) {
    std::optional<double> ms;
    {
        Trickle trickle(Device);
        std::this_thread::sleep_for(TrickleBeforeTrial);
        Device.Write({0x80});
        const auto written = std::chrono::steady_clock::now();
        const std::vector<std::uint8_t> answer = Device.ReadExactly(1, TrickleAnswerWait);
        if (answer == std::vector<std::uint8_t>{0x02})
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                           written)
                     .count();
    }
    Device.ReadAvailable(300ms);
    return ms;
}

// The answers of one responder: their latencies and the count of 0x80 left unanswered.
struct Latencies {
    std::vector<double> Ms;
    int Unanswered = 0;

    void Add(const std::optional<double>& Trial) {
        if (Trial)
            Ms.push_back(*Trial);
        else
            ++Unanswered;
    }
};

Row LatencyRow(const std::string& Which, double (*Statistic)(const std::vector<double>&),
               const Latencies& Console, const Latencies& Echo, double AllowedAboveFloorMs) {
    const double ms = Statistic(Console.Ms);
    return {.Measure = "Reply latency at the wire, " + Which + " (" +
                       std::to_string(Console.Ms.size()) + " trials)",
            .Figure = Fixed(ms, 2) + " ms",
            .Reference = "floor 50 ms; echo without window " + Fixed(Statistic(Echo.Ms), 2) + " ms",
            .Ratio = ms / FloorMs,
            .Target = "<= floor + " + Fixed(AllowedAboveFloorMs, 0) + " ms",
            .Met = Console.Unanswered == 0 && ms <= FloorMs + AllowedAboveFloorMs};
}

double MedianOf(const std::vector<double>& Samples) {
    return Median(Samples);
}
double P99Of(const std::vector<double>& Samples) {
    return Percentile(Samples, 0.99);
}

// The median over every trial, an unanswered one counting as longer than any answered.
Row TrickleRow(const Latencies& Console) {
    std::vector<double> all = Console.Ms;
    all.insert(all.end(), Console.Unanswered, std::numeric_limits<double>::infinity());
    const bool mostUnanswered = 2 * Console.Unanswered >= static_cast<int>(all.size());
    const double ms = mostUnanswered ? std::numeric_limits<double>::infinity() : Median(all);
    const double waitMs = std::chrono::duration<double, std::milli>(TrickleAnswerWait).count();
    const std::string answered = std::to_string(Console.Ms.size()) + "/" +
                                 std::to_string(all.size()) + " answered within " +
                                 Fixed(waitMs, 0) + " ms";
    return {.Measure = "Reply latency inside a 20 ms trickle, median (" +
                       std::to_string(all.size()) + " trials)",
            .Figure =
                (std::isinf(ms) ? "> " + Fixed(waitMs, 0) : Fixed(ms, 2)) + " ms, " + answered,
            .Reference = "floor 50 ms",
            .Ratio = std::isinf(ms) ? waitMs / FloorMs : ms / FloorMs,
            .Target = "<= floor + 5 ms, all answered",
            .Met = Console.Unanswered == 0 && ms <= FloorMs + 5};
}

} // namespace

int main() {
    try {
        PtyFixture consoleDevice;
        PtyFixture echoDevice;
        OffscreenConsole console(consoleDevice.SlavePath());
        ChildProcess echo(BA_REFERENCE_ECHO, {echoDevice.SlavePath()}, ChildProcess::Options{});
        console.WaitUntilLinked();
        for (int i = 0; i < WarmUps; ++i) {
            OneTrial(consoleDevice);
            OneTrial(echoDevice);
        }
        // Trial for trial by turns, so that both see the machine as busy as it is.
        Latencies fromConsole;
        Latencies fromEcho;
        for (int i = 0; i < Trials; ++i) {
            fromConsole.Add(OneTrial(consoleDevice));
            fromEcho.Add(OneTrial(echoDevice));
        }
        if (fromConsole.Ms.empty() || fromEcho.Ms.empty())
            throw std::runtime_error("no 0x80 was answered");
        Print(LatencyRow("median", MedianOf, fromConsole, fromEcho, 2));
        Print(LatencyRow("p99", P99Of, fromConsole, fromEcho, 5));
        Latencies inTrickle;
        for (int i = 0; i < TrickleTrials; ++i)
            inTrickle.Add(TrickleTrial(consoleDevice));
        Print(TrickleRow(inTrickle));
        return fromConsole.Unanswered == 0 ? 0 : 1;
    } catch (const std::exception& E) {
        std::cerr << "bench_reply_latency: " << E.what() << std::endl;
        return 1;
    }
}
