// bench_memory: the console's resident memory as its log grows to its cap of lines and far past
// it. The device sends 0x2F and 0x80 by turns (each 0x2F logs one line, each 0x80 two: the report
// and the 0x02 answer); once every answer has come and the window has had a moment to catch up,
// the program's resident set is read: with the log empty, once the log has reached its cap, and
// after 10,000,000 codes, when all but the latest lines have gone again and again.
#include "CodeStream.h"
#include "Figures.h"
#include "OffscreenConsole.h"
#include "ProcessStat.h"
#include "WireStream.h"

#include <cmath>
#include <iostream>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The most lines the log keeps.
constexpr double LogCap = 1000000;
// Enough codes to fill the log to its cap: three lines for every two codes.
constexpr std::size_t CodesToCap = 666668;
constexpr std::size_t CodesInAll = 10000000;
constexpr std::size_t CodesPerStream = 1000000;
constexpr double TargetMiB = 36;
constexpr double AllowedGrowthMiB = 1;

double Megabytes(std::uint64_t Bytes) {
    return static_cast<double>(Bytes) / (1024 * 1024);
}

// Sends Codes more codes in streams of at most CodesPerStream; false when an answer is missing.
bool SendMore(PtyFixture& Device, std::size_t Codes) {
    bool complete = true;
    for (std::size_t sent = 0; sent < Codes; sent += CodesPerStream) {
        const Bytes codes = LoggedCodes(std::min(CodesPerStream, Codes - sent));
        const StreamOutcome outcome = StreamCodes(Device, codes);
        complete = complete && outcome.WrittenInFull && outcome.AllAccepts &&
                   outcome.Answers == AnswersTo(codes);
    }
    std::this_thread::sleep_for(1s); // the window catches up with its log
    return complete;
}

} // namespace

int main() {
    try {
        PtyFixture device;
        OffscreenConsole console(device.SlavePath());
        console.WaitUntilLinked();
        const double empty = Megabytes(ResidentBytes(console.Pid()));
        Print({.Measure = "Memory, 0 log lines",
               .Figure = Fixed(empty, 1) + " MiB resident",
               .Reference = "-",
               .Ratio = 1});
        bool complete = SendMore(device, CodesToCap);
        const double atCap = Megabytes(ResidentBytes(console.Pid()));
        Print({.Measure = "Memory, log at its cap (" + Count(LogCap) + " lines, " +
                          Count(CodesToCap) + " codes)",
               .Figure = Fixed(atCap, 1) + " MiB resident",
               .Reference = "empty log " + Fixed(empty, 1) + " MiB",
               .Ratio = atCap / empty,
               .Target = "<= " + Fixed(TargetMiB, 0) + " MiB, all answered",
               .Met = complete && atCap <= TargetMiB});
        complete = SendMore(device, CodesInAll - CodesToCap) && complete;
        const double atEnd = Megabytes(ResidentBytes(console.Pid()));
        Print(
            {.Measure = "Memory, after " + Count(CodesInAll) + " codes",
             .Figure = Fixed(atEnd, 1) + " MiB resident",
             .Reference = "log at its cap " + Fixed(atCap, 1) + " MiB",
             .Ratio = atEnd / atCap,
             .Target = "<= " + Fixed(TargetMiB, 0) + " MiB and within " +
                       Fixed(AllowedGrowthMiB, 0) + " MiB of the cap, all answered",
             .Met = complete && atEnd <= TargetMiB && std::abs(atEnd - atCap) <= AllowedGrowthMiB});
        return complete ? 0 : 1;
    } catch (const std::exception& E) {
        std::cerr << "bench_memory: " << E.what() << std::endl;
        return 1;
    }
}
