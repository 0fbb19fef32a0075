// Event waits, the driver's queues, and the calls that wake blocked threads.
#include "CommTestSupport.h"

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

using WaitTest = PortTest;

// A refused mask changes nothing: EV_RXCHAR combined with a bit that is not offered fails as a
// whole with EINVAL, and the mask set before it stays in force.
TEST_F(WaitTest, TheMaskRoundTripsAndTakesOnlyWhatIsOffered) {
    // Starts at a value no call here would report, so reading 0 proves that GetCommMask wrote the
    // result.
    DWORD mask = 1234;
    ASSERT_TRUE(GetCommMask(handle, &mask));
    EXPECT_EQ(mask, 0U);
    ASSERT_TRUE(SetCommMask(handle, EV_RXCHAR));
    ASSERT_TRUE(GetCommMask(handle, &mask));
    EXPECT_EQ(mask, EV_RXCHAR);

    errno = 0;
    EXPECT_FALSE(SetCommMask(handle, EV_RXCHAR | 0x0004));
    EXPECT_EQ(errno, EINVAL);
    ASSERT_TRUE(GetCommMask(handle, &mask));
    EXPECT_EQ(mask, EV_RXCHAR);
}

// A newly opened port has mask 0, so no event could ever end the wait; it has to be refused with
// EINVAL instead of blocking.
TEST_F(WaitTest, WaitCommEventWithoutAMaskFailsAtOnce) {
    const Outcome wait = Promptly([this] { return WaitOutcome(handle); });
    EXPECT_FALSE(wait.ok);
    EXPECT_EQ(wait.error, EINVAL);
}

TEST_F(WaitTest, WaitCommEventReturnsWhenInputArrives) {
    ASSERT_TRUE(SetCommMask(handle, EV_RXCHAR));
    const HANDLE port = handle;
    BackgroundCall waiter = StartInBackground([port] { return WaitOutcome(port); });
    // The byte must come only after the waiter sleeps. Were it queued earlier, the wait could
    // return without being woken, and the wake-up would go untested.
    EXPECT_TRUE(WaitUntilPolling(waiter.thread)) << "the wait did not begin to sleep";
    EXPECT_EQ(waiter.outcome.wait_for(0s), std::future_status::timeout) << "returned with no input";
    pty.Write({0x80});
    ASSERT_EQ(waiter.outcome.wait_for(kHangLimit), std::future_status::ready);
    const Outcome wait = waiter.outcome.get();
    EXPECT_TRUE(wait.ok);
    EXPECT_EQ(wait.events, EV_RXCHAR);
}

TEST_F(WaitTest, ClearCommErrorCountsQueuedBytesAndPurgeDiscardsThem) {
    pty.Write({1, 2, 3, 4, 5});
    // The count is checked only once all five bytes have been queued, so the exact comparisons
    // below do not race with their arrival.
    EXPECT_EQ(WaitForQueued(5), 5U);

    DWORD errors = 99;
    COMSTAT stat{};
    ASSERT_TRUE(ClearCommError(handle, &errors, &stat));
    EXPECT_EQ(errors, 0U);
    EXPECT_EQ(stat.cbInQue, 5U);
    EXPECT_EQ(stat.cbOutQue, 0U);

    ASSERT_TRUE(PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR));
    ASSERT_TRUE(ClearCommError(handle, nullptr, &stat));
    EXPECT_EQ(stat.cbInQue, 0U);
    SetTimeouts(MAXDWORD);
    EXPECT_TRUE(Read(10).bytes.empty());

    // A bit outside the four PURGE_ flags is refused with EINVAL.
    errno = 0;
    EXPECT_FALSE(PurgeComm(handle, 0x0010));
    EXPECT_EQ(errno, EINVAL);
}

// A call that blocks until something from outside ends it, and that something.
struct Interruption {
    // Becomes part of the generated test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* what;
    std::function<Outcome(HANDLE)> blocked;
    std::function<void(HANDLE, PtyFixture&)> interrupt;
    int error; // errno when woken
};

// Writes 1 << 20 = 1048576 bytes while the test side reads none, so the queue fills and the call
// has to sleep. errno is per thread, so it is cleared and picked up here, on the thread that makes
// the call.
Outcome BlockedWrite(HANDLE handle) {
    static const std::vector<std::uint8_t> kMoreThanThePtyHolds(1 << 20, 0x55);
    DWORD written = 0;
    errno = 0;
    const BOOL ok = WriteFile(handle, kMoreThanThePtyHolds.data(),
                              static_cast<DWORD>(kMoreThanThePtyHolds.size()), &written, nullptr);
    return {ok, errno, {}};
}

Outcome BlockedRead(HANDLE handle) {
    return ReadOutcome(handle, 10);
}

void ClearMask(HANDLE handle, PtyFixture&) {
    SetCommMask(handle, 0);
}
void AbortReads(HANDLE handle, PtyFixture&) {
    PurgeComm(handle, PURGE_RXABORT);
}
void AbortWrites(HANDLE handle, PtyFixture&) {
    PurgeComm(handle, PURGE_TXABORT);
}
void Close(HANDLE handle, PtyFixture&) {
    CloseHandle(handle);
}
void Unplug(HANDLE, PtyFixture& pty) {
    pty.HangUp();
}

class InterruptionTest : public PortTest, public ::testing::WithParamInterface<Interruption> {};

// One interrupt, once the call sleeps: a wake-up that a sleeping call missed fails the case.
TEST_P(InterruptionTest, WakesTheBlockedCallWhichFails) {
    // The wait rows need a mask: without one WaitCommEvent fails at once with EINVAL and never
    // sleeps. The read and write rows do not depend on it.
    ASSERT_TRUE(SetCommMask(handle, EV_RXCHAR));
    const HANDLE port = handle;
    BackgroundCall blocked =
        StartInBackground([port, call = GetParam().blocked] { return call(port); });
    EXPECT_TRUE(WaitUntilPolling(blocked.thread)) << "the call did not begin to sleep";
    GetParam().interrupt(port, pty);
    if (blocked.outcome.wait_for(kHangLimit) != std::future_status::ready) {
        ADD_FAILURE() << "the blocked call did not return";
        // The get() below has no time limit, so a call that missed its interrupt is given one more
        // reason to end.
        CloseHandle(port);
    }
    const Outcome outcome = blocked.outcome.get();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, GetParam().error) << std::strerror(outcome.error);
}

// The error tells who ended the call: ECANCELED when this side did, by mask, abort or close, and
// EIO when the device went away. PURGE_RXABORT wakes event waits as well as reads.
INSTANTIATE_TEST_SUITE_P(
    Wakes, InterruptionTest,
    ::testing::Values(Interruption{"WaitBySetCommMask", WaitOutcome, ClearMask, ECANCELED},
                      Interruption{"WaitByRxAbort", WaitOutcome, AbortReads, ECANCELED},
                      Interruption{"WaitByClose", WaitOutcome, Close, ECANCELED},
                      Interruption{"WaitByHangUp", WaitOutcome, Unplug, EIO},
                      Interruption{"ReadByRxAbort", BlockedRead, AbortReads, ECANCELED},
                      Interruption{"ReadByClose", BlockedRead, Close, ECANCELED},
                      Interruption{"ReadByHangUp", BlockedRead, Unplug, EIO},
                      Interruption{"WriteByTxAbort", BlockedWrite, AbortWrites, ECANCELED},
                      Interruption{"WriteByClose", BlockedWrite, Close, ECANCELED},
                      Interruption{"WriteByHangUp", BlockedWrite, Unplug, EIO}),
    [](const auto& info) { return std::string(info.param.what); });

// Two of the four calls are waits, so a close that woke just one sleeper of a kind would leave the
// other blocked and fail here.
TEST_F(WaitTest, OneCloseWakesEveryBlockedCall) {
    ASSERT_TRUE(SetCommMask(handle, EV_RXCHAR));
    const HANDLE port = handle;
    std::vector<BackgroundCall> calls;
    calls.push_back(StartInBackground([port] { return WaitOutcome(port); }));
    calls.push_back(StartInBackground([port] { return WaitOutcome(port); }));
    calls.push_back(StartInBackground([port] { return BlockedRead(port); }));
    calls.push_back(StartInBackground([port] { return BlockedWrite(port); }));
    // Every call must be asleep before the close; one that started afterwards would meet a closed
    // handle, not be woken by the close.
    for (const BackgroundCall& call : calls) {
        EXPECT_TRUE(WaitUntilPolling(call.thread)) << "a call did not begin to sleep";
    }

    EXPECT_TRUE(CloseHandle(port));
    handle = INVALID_HANDLE_VALUE;
    for (BackgroundCall& call : calls) {
        ASSERT_EQ(call.outcome.wait_for(kHangLimit), std::future_status::ready);
        const Outcome outcome = call.outcome.get();
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, ECANCELED) << std::strerror(outcome.error);
    }
}

// An abort with nobody waiting must leave nothing behind, or the next wait would end with
// ECANCELED although input is there. The wait reports the byte without consuming it, so the read
// still gets 0x10.
TEST_F(WaitTest, AnAbortDoesNotOutliveItsWaitersAndTheNextWaitSeesInput) {
    ASSERT_TRUE(SetCommMask(handle, EV_RXCHAR));
    ASSERT_TRUE(PurgeComm(handle, PURGE_RXABORT));
    pty.Write({0x10});
    const Outcome wait = Promptly([this] { return WaitOutcome(handle); });
    EXPECT_TRUE(wait.ok);
    const Outcome read = Promptly([this] { return Read(1); });
    EXPECT_EQ(read.bytes, std::vector<std::uint8_t>{0x10});
}

} // namespace
