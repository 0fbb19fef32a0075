// bench_handling_throughput: the console's real window, offscreen, inside this process, with a
// pseudo-terminal as its port. Batches of 4999 codes are handed to HandleReceived the way the
// receiver hands them over (TThread::Synchronize from another thread, the window's thread serving
// its event loop), and the log is checked line by line afterwards. Also timed: the window's
// creation with both files and the port, until it is shown.
#include "BenchFolder.h"
#include "CodeStream.h"
#include "Figures.h"
#include "HandleReceived.h"
#include "LineRate.h"
#include "PtyFixture.h"
#include "Unit1.h"
#include "WindowFeed.h"

#include "vcl/SysUtils.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr std::size_t Codes = 100000;
// Counts what the console sends, for as long as the object lives.
class AnswerCounter {
public:
    explicit AnswerCounter(PtyFixture& Device)
        : FReader([this, &Device] {
              while (!FStop) {
                  const Bytes sent = Device.ReadAvailable(20ms);
                  for (std::uint8_t b : sent)
                      ++(b == 0x02 ? FAccepts : FOthers);
              }
          }) {}
    ~AnswerCounter() {
        FStop = true;
        FReader.join();
    }
    std::size_t Accepts() const { return FAccepts; }
    std::size_t Others() const { return FOthers; }

private:
    std::atomic<bool> FStop{false};
    std::atomic<std::size_t> FAccepts{0};
    std::atomic<std::size_t> FOthers{0};
    std::thread FReader;
};

// The log lines that Codes make, as the window's log must hold them.
std::vector<String> ExpectedLines(const Bytes& Codes) {
    std::vector<String> lines;
    for (std::uint8_t code : Codes) {
        lines.push_back(Format("Receive [0x%02X]", code));
        if (code == 0x80)
            lines.push_back("Send      [0x02]");
    }
    return lines;
}

// Whether the log ends with exactly Lines, after the First lines it held before.
bool LogHolds(int First, const std::vector<String>& Lines) {
    TStrings* log = Form1->Memo1->Lines();
    if (log->Count() != First + static_cast<int>(Lines.size()))
        return false;
    for (std::size_t i = 0; i < Lines.size(); ++i)
        if (log->Strings(First + static_cast<int>(i)) != Lines[i])
            return false;
    return true;
}

struct Throughput {
    double CodesPerSecond;
    bool Complete; // every code answered as it must be and logged
};

Throughput Measure(const Bytes& Codes, PtyFixture& Device) {
    const int before = Form1->Memo1->Lines()->Count();
    AnswerCounter counter(Device);
    const double seconds = HandOver(Codes);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (counter.Accepts() < AnswersTo(Codes) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(100ms); // anything beyond the answers due would be a fault too
    const bool complete = counter.Accepts() == AnswersTo(Codes) && counter.Others() == 0 &&
                          LogHolds(before, ExpectedLines(Codes));
    return {static_cast<double>(Codes.size()) / seconds, complete};
}

Row ThroughputRow(const std::string& Stream, std::size_t Codes, const Throughput& Measured) {
    const double rate = Measured.CodesPerSecond;
    return {.Measure = "Throughput in-process, HandleReceived (" +
                       Count(static_cast<double>(Codes)) + " codes " + Stream +
                       ", batches of 4999)",
            .Figure = Count(rate) + " codes/s, " + (Measured.Complete ? "all" : "NOT all") +
                      " answered and logged",
            .Reference = "line rate " + Count(LineRateCodesPerSecond) + " codes/s",
            .Ratio = rate / LineRateCodesPerSecond,
            .Target = ">= " + Fixed(TargetLineRates, 0) + " x line rate, all logged",
            .Met = Measured.Complete && rate >= TargetLineRates * LineRateCodesPerSecond};
}

} // namespace

int main() {
    try {
        StartApplication();
        PtyFixture device;
        BenchFolder folder(device.SlavePath());
        std::filesystem::current_path(folder.Path());
        const double startMs = ShowConsole();
        Print({.Measure = "Start-up in-process, CreateForm with both files and the port + Show",
               .Figure = Fixed(startMs, 1) + " ms",
               .Reference = "-",
               .Ratio = 1});
        const Throughput logged = Measure(LoggedCodes(Codes), device);
        Print(ThroughputRow("0x2F/0x80", Codes, logged));
        const Throughput credits = Measure(Bytes(Codes, 0x10), device);
        Print(ThroughputRow("0x10", Codes, credits));
        std::cout.flush();
        ExitProcess(logged.Complete && credits.Complete ? 0 : 1); // at once, as the program ends
    } catch (const std::exception& E) {
        std::cerr << "bench_handling_throughput: " << E.what() << std::endl;
        return 1;
    }
}
