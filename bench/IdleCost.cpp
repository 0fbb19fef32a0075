// bench_idle_cost: the processor time that the running console takes with its link open and no
// traffic, beside a reference poller that asks its port back to back as the receiver was first
// designed to. Both run at the same time, each on a pseudo-terminal of its own.
#include "ChildProcess.h"
#include "Figures.h"
#include "OffscreenConsole.h"
#include "ProcessStat.h"
#include "PtyFixture.h"

#include <unistd.h>

#include <iostream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr auto Window = 10s;
constexpr double TargetPercent = 0.5;

// Shares of one core that each process used over the window, in percent, and the step in which
// the kernel counts them (a clock tick over the window).
struct Usage {
    double Console;
    double Poller;
    double Resolution;
};

Usage MeasureBoth(pid_t Console, pid_t Poller) {
    const double consoleBefore = CpuSeconds(Console);
    const double pollerBefore = CpuSeconds(Poller);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(Window);
    const double consoleAfter = CpuSeconds(Console);
    const double pollerAfter = CpuSeconds(Poller);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {100 * (consoleAfter - consoleBefore) / seconds,
            100 * (pollerAfter - pollerBefore) / seconds,
            100 / (static_cast<double>(sysconf(_SC_CLK_TCK)) * seconds)};
}

} // namespace

int main() {
    try {
        PtyFixture consoleDevice;
        PtyFixture pollerDevice;
        OffscreenConsole console(consoleDevice.SlavePath());
        ChildProcess poller(BA_REFERENCE_POLLER, {pollerDevice.SlavePath()},
                            ChildProcess::Options{});
        console.WaitUntilLinked();
        // The link works: one report is answered. Then the line stays quiet.
        consoleDevice.Write({0x80});
        if (consoleDevice.ReadExactly(1, 2s) != std::vector<std::uint8_t>{0x02})
            throw std::runtime_error("the console does not answer");
        std::this_thread::sleep_for(500ms);
        const Usage usage = MeasureBoth(console.Pid(), poller.Pid());
        Print({.Measure = "Idle cost, link open, no traffic (" +
                          std::to_string(std::chrono::seconds(Window).count()) + " s)",
               .Figure = Fixed(usage.Console, 2) + " % of a core (counted in steps of " +
                         Fixed(usage.Resolution, 2) + " %)",
               .Reference = "back-to-back poller " + Fixed(usage.Poller, 1) + " %",
               .Ratio = usage.Poller > 0 ? usage.Console / usage.Poller : 0,
               .Target = "< " + Fixed(TargetPercent, 1) + " % of a core",
               .Met = usage.Console < TargetPercent});
        return 0;
    } catch (const std::exception& E) {
        std::cerr << "bench_idle_cost: " << E.what() << std::endl;
        return 1;
    }
}
