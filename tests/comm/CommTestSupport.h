// What the serial layer's tests share: a port opened on a fresh pseudo-terminal, and a way to
// run a blocking call that turns a hang into a failure.
#pragma once

#include "PtyFixture.h"
#include "comm/Comm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// How long any call that should return promptly may take before it counts as hung.
constexpr auto kHangLimit = 2s;

HANDLE OpenPort(const std::string& path);

// The outcome of one call: its result, errno after it, and what it produced.
struct Outcome {
    BOOL ok;
    int error;
    std::vector<std::uint8_t> bytes;
    DWORD events = 0;
};

Outcome ReadOutcome(HANDLE handle, DWORD count);
Outcome WaitOutcome(HANDLE handle);

bool operator==(const DCB& a, const DCB& b);
void PrintTo(const DCB& dcb, std::ostream* out);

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

    // Runs `call` on a thread of its own and waits up to kHangLimit for it. A call that hangs
    // fails the test, and the port is closed to set it free.
    template <typename Call> auto Promptly(Call call) {
        auto future = std::async(std::launch::async, std::move(call));
        if (future.wait_for(kHangLimit) != std::future_status::ready) {
            ADD_FAILURE() << "the call did not return within " << kHangLimit.count() << " s";
            CloseHandle(handle);
            handle = INVALID_HANDLE_VALUE;
        }
        return future.get();
    }

    PtyFixture pty;
    HANDLE handle = INVALID_HANDLE_VALUE;
};
