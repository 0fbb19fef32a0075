// bench_batch_replies: when the answers inside one full batch reach the wire. After a pause the
// device writes 4999 bytes at once, a power-up report every tenth byte and status reports between
// them, so that the console reads them as one batch with 500 codes to answer; the first and the
// last answer are timed from the write. The console handles a batch whole and sends its answers
// together, so the first answer waits for the batch's handling and the last does not wait for
// 499 writes before it.
#include "Figures.h"
#include "OffscreenConsole.h"
#include "PtyFixture.h"

#include <iostream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr std::size_t BatchBytes = 4999;
constexpr std::size_t Every = 10;
constexpr int Trials = 20;
constexpr auto Pause = 300ms;

using Bytes = std::vector<std::uint8_t>;

Bytes FullBatch() {
    Bytes batch(BatchBytes, 0x2F);
    for (std::size_t i = 0; i < BatchBytes; i += Every)
        batch[i] = 0x80;
    return batch;
}

struct Trial {
    double FirstUs = 0;
    double LastUs = 0;
    bool Complete = false;
};

double MicrosecondsSince(std::chrono::steady_clock::time_point Start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start)
        .count();
}

Trial OneTrial(PtyFixture& Device, const Bytes& Batch, std::size_t Answers) {
    std::this_thread::sleep_for(Pause);
    Device.Write(Batch);
    const auto written = std::chrono::steady_clock::now();
    Trial trial;
    const Bytes first = Device.ReadExactly(1, 5s);
    trial.FirstUs = MicrosecondsSince(written);
    const Bytes rest = Device.ReadExactly(Answers - 1, 5s);
    trial.LastUs = MicrosecondsSince(written);
    trial.Complete = first == Bytes{0x02} && rest == Bytes(Answers - 1, 0x02);
    return trial;
}

Row ReplyRow(const std::string& Which, const std::vector<double>& Us, bool Complete) {
    const double median = Median(Us);
    return {.Measure = "Reply latency in a full batch of 4999 bytes, " + Which +
                       " answer (median of " + std::to_string(Trials) + ")",
            .Figure = Fixed(median, 0) + " us" + (Complete ? "" : ", answers missing"),
            .Reference = "batch floor 50 ms",
            .Ratio = median / 50000.0,
            .Target = "-",
            .Met = std::nullopt};
}

} // namespace

int main() {
    try {
        PtyFixture device;
        OffscreenConsole console(device.SlavePath());
        console.WaitUntilLinked();
        const Bytes batch = FullBatch();
        const std::size_t answers = (BatchBytes + Every - 1) / Every;
        OneTrial(device, batch, answers); // warm-up
        std::vector<double> first;
        std::vector<double> last;
        bool complete = true;
        for (int i = 0; i < Trials; ++i) {
            const Trial trial = OneTrial(device, batch, answers);
            first.push_back(trial.FirstUs);
            last.push_back(trial.LastUs);
            complete = complete && trial.Complete;
        }
        Print(ReplyRow("first", first, complete));
        Print(ReplyRow("last", last, complete));
        return complete ? 0 : 1;
    } catch (const std::exception& E) {
        std::cerr << "bench_batch_replies: " << E.what() << std::endl;
        return 1;
    }
}
