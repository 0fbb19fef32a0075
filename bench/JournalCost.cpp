// bench_journal_cost: what keeping a journal costs the console, in processor time and in resident
// memory, measured in one run. Two consoles run side by side, one without a journal and one whose
// comm.ini keeps one; round after round each is fed the same stream at the wire, the mix of what
// an acceptor sends in service and a flood of status reports, in turns that swap every round (one
// first, then the other first), so that a machine that grows busier or quieter weighs on both
// alike. A feed's processor time is the console's CPU clock (user plus system time of all its
// threads, to the nanosecond) from the first byte written until every answer has come and the
// window has had a second to catch up; each round gives the ratio of the two, and the figure is
// the median of the rounds' ratios. Once every round is done, both consoles' resident sets are
// read (VmRSS, the log long at its cap) and their peaks (VmHWM).
#include "Figures.h"
#include "OffscreenConsole.h"
#include "ProcessStat.h"
#include "ServiceStreams.h"
#include "WireStream.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr std::size_t Codes = 2000000;
constexpr int RoundCount = 9;
// A journal may add at most this share to the processor time, and this much resident memory.
constexpr double ProcessorShare = 1.2;
constexpr double MemoryMiB = 4;

double Megabytes(std::uint64_t Bytes) {
    return static_cast<double>(Bytes) / (1024 * 1024);
}

// The console's processor time per byte fed, in microseconds, and whether it answered as expected.
struct Feed {
    double Microseconds;
    bool Answered;
};

Feed FeedOf(PtyFixture& Device, pid_t Program, const Bytes& Codes, const Bytes& Answers) {
    const double before = CpuClockSeconds(Program);
    const FedOutcome fed = FeedCodes(Device, Codes);
    std::this_thread::sleep_for(1s); // the window catches up with its log, the journal commits
    const double seconds = CpuClockSeconds(Program) - before;
    return {.Microseconds = 1e6 * seconds / static_cast<double>(Codes.size()),
            .Answered = fed.Answers == Answers};
}

// One console on its own device.
struct Console {
    PtyFixture Device;
    OffscreenConsole Program;

    explicit Console(const std::vector<std::string>& MoreCommIniLines)
        : Program(Device.SlavePath(), MoreCommIniLines) {}
};

// A stream and what each round measured of it, without and with a journal.
struct Stream {
    std::string What;
    Bytes Codes;
    Bytes Answers;
    std::vector<double> Off;
    std::vector<double> On;
    std::vector<double> Ratios;
    bool AllAnswered = true;

    void Round(Console& Without, Console& With, bool WithFirst) {
        const auto feed = [this](Console& Fed) {
            const Feed measured = FeedOf(Fed.Device, Fed.Program.Pid(), Codes, Answers);
            AllAnswered = AllAnswered && measured.Answered;
            return measured.Microseconds;
        };
        double off = 0;
        double on = 0;
        if (WithFirst) {
            on = feed(With);
            off = feed(Without);
        } else {
            off = feed(Without);
            on = feed(With);
        }
        Off.push_back(off);
        On.push_back(on);
        Ratios.push_back(on / off);
    }
};

Row ProcessorRow(const Stream& Fed) {
    const double ratio = Median(Fed.Ratios);
    return {.Measure = "CPU per code at the wire with a journal, " + Fed.What + " (median of " +
                       std::to_string(RoundCount) + " rounds by turns)",
            .Figure = Fixed(Median(Fed.On), 3) + " us/byte, rounds " +
                      Fixed(Percentile(Fed.Ratios, 0), 2) + " to " +
                      Fixed(Percentile(Fed.Ratios, 1), 2) + " x, " +
                      (Fed.AllAnswered ? "all" : "NOT all") + " answered as expected",
            .Reference = "without a journal " + Fixed(Median(Fed.Off), 3) + " us/byte",
            .Ratio = ratio,
            .Target = "<= " + Fixed(ProcessorShare, 2) + " x without, all answered",
            .Met = Fed.AllAnswered && ratio <= ProcessorShare};
}

Row MemoryRow(const std::string& What, std::uint64_t Off, std::uint64_t On) {
    const double off = Megabytes(Off);
    const double on = Megabytes(On);
    return {.Measure = What + " with a journal, after " + std::to_string(RoundCount) +
                       " rounds of both streams",
            .Figure = Fixed(on, 1) + " MiB resident (+" + Fixed(on - off, 1) + " MiB)",
            .Reference = "without a journal " + Fixed(off, 1) + " MiB",
            .Ratio = on / off,
            .Target = "<= without + " + Fixed(MemoryMiB, 0) + " MiB",
            .Met = on - off <= MemoryMiB};
}

std::uintmax_t FileBytes(const std::filesystem::path& Path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(Path, error);
    return error ? 0 : size;
}

// The journal's file and its write-ahead log, per byte the journaled console was fed.
Row JournalSizeRow(const std::filesystem::path& Journal, double BytesFed) {
    const double size =
        static_cast<double>(FileBytes(Journal) + FileBytes(Journal.string() + "-wal"));
    return {.Measure = "Journal size per code received, both streams",
            .Figure = Fixed(size / BytesFed, 2) + " bytes/code (" + Count(size) + " bytes)",
            .Reference = "1 byte a code as received",
            .Ratio = size / BytesFed};
}

} // namespace

int main() {
    try {
        Console without({});
        Console with({"Journal=journal.db"});
        without.Program.WaitUntilLinked();
        with.Program.WaitUntilLinked();
        Stream streams[] = {
            {.What = "mix of " + Count(static_cast<double>(Codes)) + " bytes",
             .Codes = ServiceMix(Codes),
             .Answers = ServiceMixAnswers(Codes),
             .Off = {},
             .On = {},
             .Ratios = {}},
            {.What = Count(static_cast<double>(Codes)) + " x 0x2F",
             .Codes = StatusFlood(Codes),
             .Answers = StatusFloodAnswers(),
             .Off = {},
             .On = {},
             .Ratios = {}},
        };
        double fedBytes = 0;
        for (int round = 0; round < RoundCount; ++round)
            for (Stream& fed : streams) {
                fed.Round(without, with, round % 2 == 1);
                fedBytes += static_cast<double>(fed.Codes.size());
            }
        bool allAnswered = true;
        for (const Stream& fed : streams) {
            Print(ProcessorRow(fed));
            allAnswered = allAnswered && fed.AllAnswered;
        }
        const pid_t off = without.Program.Pid();
        const pid_t on = with.Program.Pid();
        Print(MemoryRow("Memory", ResidentBytes(off), ResidentBytes(on)));
        Print(MemoryRow("Peak memory (VmHWM)", PeakResidentBytes(off), PeakResidentBytes(on)));
        Print(JournalSizeRow(with.Program.Folder() / "journal.db", fedBytes));
        return allAnswered ? 0 : 1;
    } catch (const std::exception& E) {
        std::cerr << "bench_journal_cost: " << E.what() << std::endl;
        return 1;
    }
}
