// Closing the window ends the program at once with 0 whatever its receiver is doing: with a batch
// waiting for its hand-off to the window's thread, which is busy with the one before, and in the
// middle of a read that the device keeps alive.
#include "RunningConsole.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

class ShutdownTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Display = std::make_unique<PrivateDisplay>(); }
    static void TearDownTestSuite() { Display.reset(); }

    void SetUp() override { Console = std::make_unique<RunningConsole>(*Display); }
    void TearDown() override {
        StopDevice();
        Console.reset();
    }

    // The device sends Chunk again and again, Gap apart (its own pace), until the test ends;
    // returns once the first chunk has been written.
    void KeepSending(Bytes Chunk, std::chrono::milliseconds Gap) {
        std::promise<void> firstWritten;
        std::future<void> started = firstWritten.get_future();
        FDevice = std::thread([this, Chunk, Gap, firstWritten = std::move(firstWritten)]() mutable {
            try {
                Console->Device().Write(Chunk);
                firstWritten.set_value();
                while (FSending) {
                    std::this_thread::sleep_for(Gap);
                    Console->Device().Write(Chunk);
                }
            } catch (const std::exception&) {
                // Once the program has ended nobody reads, and the line fills up.
            }
        });
        started.wait();
    }

    void StopDevice() {
        FSending = false;
        if (FDevice.joinable())
            FDevice.join();
    }

    static inline std::unique_ptr<PrivateDisplay> Display;
    std::unique_ptr<RunningConsole> Console;

private:
    std::atomic<bool> FSending = true;
    std::thread FDevice;
};

TEST_F(ShutdownTest, EndsWithZeroWhileBatchesWaitForTheirHandOff) {
    // Full batches back to back: while the window's thread logs one, the next is already read.
    // The power-up report at their head is answered once the first batch has been handed over.
    Console->Device().Write({0x80});
    KeepSending(Bytes(4999, 0x2F), 0ms);
    ASSERT_EQ(Console->Device().ReadExactly(1, 10s), Bytes{0x02}) << "no batch was handled";
    EXPECT_EQ(Console->Close(), 0);
}

TEST_F(ShutdownTest, EndsWithZeroInTheMiddleOfARead) {
    // Gaps well below the 50 ms that end a read: the one read never ends. Once the first byte has
    // been read, the read is going on.
    KeepSending({0x11}, 20ms);
    ASSERT_TRUE(Console->Device().WaitUntilRead(10s)) << "the read did not begin";
    EXPECT_EQ(Console->Close(), 0);
}

} // namespace
