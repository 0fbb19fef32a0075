// bench_journal_stall: the longest the window's thread is held while a flood is handled, with the
// journal on beside off. The real window runs in this process (offscreen) with a pseudo-terminal
// as its port; a timer ticks every millisecond on the window's thread while 2,000,000 codes
// (0x2F and 0x80 by turns) are handed over in batches of 4999 as the receiver hands them; the
// longest gap between two ticks, less the millisecond itself, is the stall. A batch's own
// handling is in it either way: the journal's share is the difference.
#include "BenchFolder.h"
#include "CodeStream.h"
#include "Figures.h"
#include "PtyFixture.h"
#include "Unit1.h"
#include "WindowFeed.h"

#include <QApplication>
#include <QTimer>

#include <atomic>
#include <iostream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr std::size_t Codes = 2000000;
constexpr double StallBoundMs = 5;

// The longest gap between two ticks of a 1 ms timer while the flood is handed over, less 1 ms.
double LongestStallMs(const Bytes& Flood) {
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    auto last = std::chrono::steady_clock::now();
    double longest = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    });
    ticks.start(1);
    last = std::chrono::steady_clock::now();
    HandOver(Flood);
    ticks.stop();
    return std::max(0.0, longest - 1);
}

// The window made in a folder of its own whose comm.ini has MoreLines, the stall measured, the
// window gone again.
double StallWith(PtyFixture& Device, const std::vector<std::string>& MoreLines) {
    const BenchFolder folder(Device.SlavePath(), MoreLines);
    const ShownWindow window(folder);
    return LongestStallMs(LoggedCodes(Codes));
}

} // namespace

int main() {
    try {
        StartApplication();
        PtyFixture device;
        std::atomic<bool> stop{false};
        std::thread drain([&] { // the answers, taken away so that the console never waits
            while (!stop)
                device.ReadAvailable(20ms);
        });
        const double off = StallWith(device, {});
        const double on = StallWith(device, {"Journal=journal.db"});
        Print({.Measure = "Longest stall of the window's thread in a flood of " + Count(Codes) +
                          " codes, with a journal",
               .Figure = Fixed(on, 2) + " ms",
               .Reference = "without a journal " + Fixed(off, 2) + " ms",
               .Ratio = off > 0 ? on / off : 1,
               .Target = "journal's share <= " + Fixed(StallBoundMs, 0) + " ms",
               .Met = on - off <= StallBoundMs});
        std::cout.flush();
        stop = true;
        drain.join();
        ExitProcess(on - off <= StallBoundMs ? 0 : 1);
    } catch (const std::exception& E) {
        std::cerr << "bench_journal_stall: " << E.what() << std::endl;
        return 1;
    }
}
