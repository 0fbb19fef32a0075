// bench_reply_latency: how long the console takes to answer a lone 0x80 at the wire. The device
// writes 0x80 after a pause longer than the 50 ms gap that ends a read, so that each 0x80 is a
// batch of its own, and times it from the write to the 0x02 read back. A batch ends only once
// 50 ms have passed after its last byte, so 50 ms is the floor.
#include "Figures.h"
#include "PtyFixture.h"
#include "RunningConsole.h"

#include <iostream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int Trials = 250;
constexpr int WarmUps = 3;
constexpr double FloorMs = 50;
constexpr auto PauseBetweenTrials = 80ms;

// The time from the 0x80 written to the 0x02 read back, in milliseconds; nothing when the answer
// is missing or wrong.
std::optional<double> OneTrial(PtyFixture& Device) {
    std::this_thread::sleep_for(PauseBetweenTrials);
    Device.Write({0x80});
    const auto written = std::chrono::steady_clock::now();
    const std::vector<std::uint8_t> answer = Device.ReadExactly(1, 2s);
    const auto answered = std::chrono::steady_clock::now();
    if (answer != std::vector<std::uint8_t>{0x02})
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(answered - written).count();
}

Row LatencyRow(const std::string& Which, double Ms, double AllowedAboveFloorMs) {
    return {.Measure = "Reply latency at the wire, " + Which,
            .Figure = Fixed(Ms, 2) + " ms",
            .Reference = "floor 50 ms",
            .Ratio = Ms / FloorMs,
            .Target = "<= floor + " + Fixed(AllowedAboveFloorMs, 0) + " ms",
            .Met = Ms <= FloorMs + AllowedAboveFloorMs};
}

} // namespace

int main() {
    try {
        PtyFixture device;
        RunningConsole console(device.SlavePath());
        console.WaitUntilLinked();
        for (int i = 0; i < WarmUps; ++i)
            OneTrial(device);
        std::vector<double> samples;
        int unanswered = 0;
        for (int i = 0; i < Trials; ++i) {
            if (const std::optional<double> ms = OneTrial(device))
                samples.push_back(*ms);
            else
                ++unanswered;
        }
        if (samples.empty())
            throw std::runtime_error("no 0x80 was answered");
        const std::string trials = "(" + std::to_string(samples.size()) + " trials)";
        Row median = LatencyRow("median " + trials, Median(samples), 2);
        Row p99 = LatencyRow("p99 " + trials, Percentile(samples, 0.99), 5);
        if (unanswered > 0)
            median.Met = p99.Met = false;
        Print(median);
        Print(p99);
        return unanswered == 0 ? 0 : 1;
    } catch (const std::exception& E) {
        std::cerr << "bench_reply_latency: " << E.what() << std::endl;
        return 1;
    }
}
