/*
 * Runs a real receiver on a pseudo-terminal and checks how it cuts the incoming bytes into
 * batches, and how it behaves on an idle, closed or unplugged line. The device end writes bytes,
 * the receiver reads them, and HandleReceived appends each batch to ReceivedBatches while the test
 * serves the event loop. Batches therefore arrive only inside ServeUntil, Serve or
 * ServeWaitingEvents, and the helper threads touch the device but never the recorded batches.
 */
#include "EventWait.h"
#include "LinkTest.h"
#include "PortOps.h"
#include "Unit2.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <numeric>
#include <thread>

#include <sys/resource.h>

using namespace std::chrono_literals;

namespace {

// User plus system time of the whole process, so the receiver's thread is counted along with the
// test's.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class ReceiverTest : public LinkTest {
protected:
    // The base resets PortHandle first, as OpenPort refuses a handle in use; the port must be open
    // before the receiver starts on it.
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_EQ(OpenPort(PortHandle, device.SlavePath().c_str(), "115200,n,8,1"), 1);
        StartReceiver();
    }

    // Stands in for the base's TearDown: StopReceiver closes the port itself and sets PortHandle
    // to 0.
    void TearDown() override { StopReceiver(); }

    std::size_t BytesReceived() const {
        return std::accumulate(ReceivedBatches.begin(), ReceivedBatches.end(), std::size_t{0},
                               [](std::size_t n, const Bytes& b) { return n + b.size(); });
    }
};

} // namespace

TEST_F(ReceiverTest, OneBurstIsOneBatch) {
    const Bytes burst{0x81, 0x43, 0x10, 0x2F, 0x80};
    device.Write(burst);
    // Waits for bytes, not batches, so a burst that was split fails on the batch count below.
    ASSERT_TRUE(ServeUntil([&] { return BytesReceived() >= burst.size(); }));
    ASSERT_EQ(ReceivedBatches.size(), 1u);
    EXPECT_EQ(ReceivedBatches[0], burst);
}

TEST_F(ReceiverTest, BytesMoreThanFiftyMillisecondsApartAreTwoBatches) {
    device.Write({0x80});
    std::this_thread::sleep_for(200ms); // the device's pause: what the test is about
    device.Write({0x8F});
    ASSERT_TRUE(ServeUntil([] { return ReceivedBatches.size() >= 2; }));
    EXPECT_EQ(ReceivedBatches, (std::vector<Bytes>{{0x80}, {0x8F}}));
}

TEST_F(ReceiverTest, ALongBurstArrivesInOrderInBatchesOfAtMost4999) {
    Bytes burst(12000);
    // The i / 256 term keeps the pattern from repeating every 256 bytes: i = 0 gives 0, i = 256
    // gives 1793, which is 1 in a byte. A lost or swapped block would show.
    for (std::size_t i = 0; i < burst.size(); ++i)
        burst[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    // Written from another thread, because a write this long may block until the receiver drains
    // the line, and that needs this thread to serve events.
    std::thread writer([&] { device.Write(burst); });
    const bool all = ServeUntil([&] { return BytesReceived() >= burst.size(); });
    // Joined before the assertion, which may return early: destroying a thread still joinable ends
    // the program.
    writer.join();
    ASSERT_TRUE(all) << BytesReceived() << " bytes arrived";
    Bytes joined;
    for (const Bytes& batch : ReceivedBatches) {
        EXPECT_LE(batch.size(), 4999u);
        EXPECT_FALSE(batch.empty());
        joined.insert(joined.end(), batch.begin(), batch.end());
    }
    // 12000 bytes at no more than 4999 each need at least three batches: 4999 + 4999 + 2002.
    EXPECT_GE(ReceivedBatches.size(), 3u);
    EXPECT_EQ(joined, burst);
}

TEST_F(ReceiverTest, BytesThatArriveWhileABatchIsHandledFormTheNextBatch) {
    OnBatch = [this](const Bytes& batch) {
        // The hook runs for the second batch too, and must not write again then.
        if (batch != Bytes{0x80})
            return;
        // The receiver waits for this handling to end; meanwhile three bytes queue up, paced on
        // purpose with gaps that would end a batch on a line read at once.
        for (std::uint8_t code : {0x10, 0x11, 0x2F}) {
            device.Write({code});
            std::this_thread::sleep_for(80ms);
        }
    };
    device.Write({0x80});
    ASSERT_TRUE(ServeUntil([this] { return BytesReceived() >= 4; }));
    EXPECT_EQ(ReceivedBatches, (std::vector<Bytes>{{0x80}, {0x10, 0x11, 0x2F}}));
}

TEST_F(ReceiverTest, ASteadyTrickleIsHandedOverFiftyMillisecondsAfterEachBatchBegins) {
    // Bytes 20 ms apart never leave a 50 ms gap: only the batch's own time limit ends a read.
    Bytes trickle(30);
    std::iota(trickle.begin(), trickle.end(), std::uint8_t{0x40});
    std::thread writer([&] {
        for (std::uint8_t code : trickle) {
            device.Write({code});
            std::this_thread::sleep_for(20ms);
        }
    });
    const bool all = ServeUntil([&] { return BytesReceived() >= trickle.size(); });
    writer.join();
    ASSERT_TRUE(all) << BytesReceived() << " bytes arrived";
    Bytes joined;
    for (const Bytes& batch : ReceivedBatches) {
        // Bytes at 0, 20 and 40 ms make three in 50 ms; the limit of 5 allows for uneven
        // scheduling.
        EXPECT_LE(batch.size(), 5u) << "a batch spans about 50 ms of a trickle";
        joined.insert(joined.end(), batch.begin(), batch.end());
    }
    EXPECT_EQ(joined, trickle);
}

TEST_F(ReceiverTest, AnIdleLineCostsNoProcessorTime) {
    device.Write({0x2F});
    // Once this batch is in, the receiver is past its start-up and back to waiting, so only idling
    // is measured.
    ASSERT_TRUE(ServeUntil([] { return !ReceivedBatches.empty(); }));
    const double before = ProcessCpuSeconds();
    Serve(1000ms); // the idle second measured
    const double used = ProcessCpuSeconds() - before;
    EXPECT_LT(used, 0.1) << "CPU seconds used in one idle second";
}

TEST_F(ReceiverTest, ClosingThePortWhileTheReceiverReadsEndsItPromptly) {
    // Keep a burst going (a byte every 10 ms, the device's pacing) so that the receiver is inside
    // a read when the port closes: once it has handed over a batch, it reads the next.
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop) {
            device.Write({0x2F});
            std::this_thread::sleep_for(10ms);
        }
    });
    // An EXPECT, not an ASSERT: a return from here would skip stopping and joining the writer.
    EXPECT_TRUE(ServeUntil([] { return !ReceivedBatches.empty(); }));
    QElapsedTimer timer;
    timer.start();
    // TearDown closes the port a second time through StopReceiver, which ignores the result.
    ClosePort(PortHandle);
    EXPECT_LT(timer.elapsed(), 2000) << "ms for ClosePort";
    EXPECT_TRUE(ServeUntil([] { return LiveReceivers == 0; }, 2s));
    stop = true;
    writer.join();
    const std::size_t received = BytesReceived();
    // Lets anything still queued for the window's thread run, so that a late batch would change
    // the count.
    ServeWaitingEvents();
    EXPECT_EQ(BytesReceived(), received) << "nothing is handed over after the close";
}

TEST_F(ReceiverTest, AnUnpluggedDeviceDoesNotKeepTheProcessorBusy) {
    device.HangUp();
    ASSERT_TRUE(ServeUntil([] { return LinkLosses > 0; })) << "the loss is reported";
    const double before = ProcessCpuSeconds();
    Serve(1000ms); // the second of retries measured
    EXPECT_LT(ProcessCpuSeconds() - before, 0.1) << "CPU seconds used in one second";
    EXPECT_TRUE(ReceivedBatches.empty());
    EXPECT_EQ(LinkLosses, 1) << "the loss is reported once, not at every retry";
}
