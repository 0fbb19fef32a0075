/*
 * Writes codes from a second thread while the calling thread reads the answers, so that neither
 * direction has to wait for the other to finish. StreamCodes knows how many answers to expect and
 * stops at that number; FeedCodes keeps the answers themselves and stops at silence. Both join the
 * writer before they use its result.
 */
#include "WireStream.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr std::size_t ChunkSize = 1024;
constexpr std::uint8_t Accept = 0x02;

// Sends 2500 codes as 1024, 1024 and 452. A failed write becomes false here, because an exception
// leaving the writer's thread would end the whole process.
bool WriteInChunks(PtyFixture& Device, const Bytes& Codes) {
    try {
        for (std::size_t at = 0; at < Codes.size(); at += ChunkSize) {
            const auto end =
                Codes.begin() + static_cast<std::ptrdiff_t>(std::min(at + ChunkSize, Codes.size()));
            Device.Write(Bytes(Codes.begin() + static_cast<std::ptrdiff_t>(at), end));
        }
        return true;
    } catch (const std::exception&) {
        return false; // the console stopped reading
    }
}

} // namespace

StreamOutcome StreamCodes(PtyFixture& Device, const Bytes& Codes) {
    const std::size_t expected = AnswersTo(Codes);
    StreamOutcome outcome;
    outcome.AllAccepts = true;
    std::atomic<bool> written{false};
    const auto start = std::chrono::steady_clock::now();
    std::thread writer([&] { written = WriteInChunks(Device, Codes); });
    auto lastAnswer = start;
    while (outcome.Answers < expected) {
        const Bytes answers = Device.ReadAvailable(10s);
        // Ten seconds without an answer end the wait, and fewer answers than expected then tell
        // the caller so. That wait is not in Seconds, which runs to lastAnswer.
        if (answers.empty())
            break;
        lastAnswer = std::chrono::steady_clock::now();
        outcome.Answers += answers.size();
        outcome.AllAccepts = outcome.AllAccepts && std::all_of(answers.begin(), answers.end(),
                                                               [](auto b) { return b == Accept; });
    }
    writer.join();
    // Anything beyond the expected answers would be a fault too: take what is still on its way.
    outcome.Answers += Device.ReadAvailable(200ms).size();
    outcome.WrittenInFull = written;
    outcome.Seconds = std::chrono::duration<double>(lastAnswer - start).count();
    return outcome;
}

FedOutcome FeedCodes(PtyFixture& Device, const Bytes& Codes) {
    std::atomic<bool> done{false};
    // A plain bool is enough, as it is read only after the join.
    bool written = false;
    const auto start = std::chrono::steady_clock::now();
    std::thread writer([&] {
        written = WriteInChunks(Device, Codes);
        done = true;
    });
    FedOutcome outcome;
    for (;;) {
        // Taken before the read: silence counts as the end only if the writer had finished before
        // that read began. Taken afterwards, an empty read from before the last chunk could end
        // the loop too early.
        const bool finished = done;
        const Bytes more = Device.ReadAvailable(500ms);
        if (!more.empty())
            outcome.Seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        outcome.Answers.insert(outcome.Answers.end(), more.begin(), more.end());
        if (finished && more.empty())
            break;
    }
    writer.join();
    // Thrown only after the join, since destroying a thread that is still joinable terminates the
    // program.
    if (!written)
        throw std::runtime_error("the console stopped reading");
    return outcome;
}
