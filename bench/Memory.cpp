// bench_memory: the console's resident memory as its log grows. The device sends 0x80 reports, each
// of which logs two lines (the report and the 0x02 answer); once every answer has come, the
// program's resident set is read. Every line is kept: the log drops nothing.
#include "CodeStream.h"
#include "Figures.h"
#include "OffscreenConsole.h"
#include "ProcessStat.h"
#include "WireStream.h"

#include <iostream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr std::size_t LineCounts[] = {100000, 1000000};
// The text of a line: "Receive [0x80]" and "Send      [0x02]" by turns.
constexpr double TextBytesPerLine = (14.0 + 16.0) / 2;
constexpr double TargetBytesPerLine = 100;

double Megabytes(std::uint64_t Bytes) {
    return static_cast<double>(Bytes) / (1024 * 1024);
}

// Logs Lines more lines through the wire; false when an answer is missing.
bool LogMore(PtyFixture& Device, std::size_t Lines) {
    const Bytes reports(Lines / 2, 0x80);
    const StreamOutcome outcome = StreamCodes(Device, reports);
    std::this_thread::sleep_for(1s); // the window catches up with its log
    return outcome.WrittenInFull && outcome.AllAccepts && outcome.Answers == reports.size();
}

} // namespace

int main() {
    try {
        PtyFixture device;
        OffscreenConsole console(device.SlavePath());
        console.WaitUntilLinked();
        const std::uint64_t empty = ResidentBytes(console.Pid());
        Print({.Measure = "Memory, 0 log lines",
               .Figure = Fixed(Megabytes(empty), 1) + " MiB resident",
               .Reference = "-",
               .Ratio = 1});
        std::size_t logged = 0;
        bool complete = true;
        for (const std::size_t lines : LineCounts) {
            complete = LogMore(device, lines - logged) && complete;
            logged = lines;
            const std::uint64_t resident = ResidentBytes(console.Pid());
            const double perLine =
                static_cast<double>(resident - empty) / static_cast<double>(lines);
            Print(
                {.Measure = "Memory, " + Count(static_cast<double>(lines)) + " log lines",
                 .Figure = Fixed(Megabytes(resident), 1) + " MiB, " + Fixed(perLine, 0) + " B/line",
                 .Reference = "text " + Fixed(TextBytesPerLine, 0) + " B/line",
                 .Ratio = perLine / TextBytesPerLine,
                 .Target = "<= " + Fixed(TargetBytesPerLine, 0) + " B/line, all answered",
                 .Met = complete && perLine <= TargetBytesPerLine});
        }
        return complete ? 0 : 1;
    } catch (const std::exception& E) {
        std::cerr << "bench_memory: " << E.what() << std::endl;
        return 1;
    }
}
