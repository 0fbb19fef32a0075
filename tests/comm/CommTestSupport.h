// What the serial layer's tests share: a port opened on a fresh pseudo-terminal, a way to run a
// blocking call that turns a hang into a failure, and links that stand for a device's path.
#pragma once

#include "PtyFixture.h"
#include "comm/Comm.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// How long any call that should return promptly may take before it counts as hung.
constexpr auto kHangLimit = 2s;
// How long a caller that retries may take to pick up a device that came back.
constexpr auto kPickUpLimit = 5s;
// The pause of such a caller after each failed call.
constexpr auto kBackOff = 10ms;

HANDLE OpenPort(const std::string& path);

// A folder of its own under the temporary directory, removed with all it holds.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Points the symbolic link `link` at `target` the way a simulator started again re-creates its
// link: a new link renamed over the old one, so the path never goes missing in between.
void PointLink(const std::string& link, const std::string& target);

// The outcome of one call: its result, errno after it, and what it produced.
struct Outcome {
    BOOL ok;
    int error;
    std::vector<std::uint8_t> bytes;
    DWORD events = 0;
};

Outcome ReadOutcome(HANDLE handle, DWORD count);
Outcome WaitOutcome(HANDLE handle);
BOOL WriteByte(HANDLE handle, BYTE byte);

// Retries a one-byte write, or a read, backing off after each failure with EIO, as the console's
// receiver does, until it succeeds or kPickUpLimit passes: a device that comes back is picked up.
// Any other failure ends the retries at once.
bool WriteWhenBack(HANDLE handle, BYTE byte);
Outcome ReadWhenBack(HANDLE handle, DWORD count);

// A call running on a thread of its own, and that thread's id.
struct BackgroundCall {
    std::future<Outcome> outcome;
    pid_t thread;
};

// Starts `call` on a thread of its own; returns once the thread runs.
BackgroundCall StartInBackground(std::function<Outcome()> call);

// Waits until `thread` sleeps in poll(), where every call of the port that waits for the device
// or for an interrupt sleeps; false if it does not within kHangLimit.
bool WaitUntilPolling(pid_t thread);

// The processor time the calling thread has used.
double ThreadCpuSeconds();

bool operator==(const DCB& a, const DCB& b);
void PrintTo(const DCB& dcb, std::ostream* out);

// Runs `call` on a thread of its own and waits up to kHangLimit for it. A call that hangs fails
// the test, and `handle` is closed to set it free.
template <typename Call> auto Promptly(HANDLE& handle, Call call) {
    auto future = std::async(std::launch::async, std::move(call));
    if (future.wait_for(kHangLimit) != std::future_status::ready) {
        ADD_FAILURE() << "the call did not return within " << kHangLimit.count() << " s";
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
    return future.get();
}

class PortTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void SetTimeouts(DWORD interval, DWORD multiplier = 0, DWORD constant = 0);
    Outcome Read(DWORD count) { return ReadOutcome(handle, count); }
    void Write(const std::vector<std::uint8_t>& bytes);
    // Waits until the driver holds `count` received bytes (delivery through a pseudo-terminal
    // is asynchronous); returns the last count seen.
    DWORD WaitForQueued(DWORD count);

    template <typename Call> auto Promptly(Call call) {
        return ::Promptly(handle, std::move(call));
    }

    PtyFixture pty;
    HANDLE handle = INVALID_HANDLE_VALUE;
};
