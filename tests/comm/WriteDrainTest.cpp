// WriteFile on a driver that queues its output: a write returns once its bytes have left the
// queue, and what has not left when its time is up is discarded. A pseudo-terminal sends at
// once, so these tests put a scripted queue in place of the driver's.
#include "CommTestSupport.h"
#include "OutputQueue.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>

namespace {

// An output queue that holds `queued` bytes at the first look, of which `leaving` leave before
// each later look. It records the looks and the flushes.
class ScriptedOutputQueue final : public OutputQueue {
public:
    void script(DWORD queued, DWORD leaving) {
        std::lock_guard lock(mutex_);
        queued_ = queued;
        leaving_ = leaving;
    }

    bool queued(int /*fd*/, DWORD& count) override {
        std::lock_guard lock(mutex_);
        if (looks_ > 0) {
            queued_ -= std::min(queued_, leaving_);
        }
        ++looks_;
        count = queued_;
        looked_.notify_all();
        return true;
    }

    bool flush(int /*fd*/) override {
        std::lock_guard lock(mutex_);
        ++flushes_;
        return true;
    }

    // False if nobody looks within kHangLimit.
    bool waitForALook() {
        std::unique_lock lock(mutex_);
        return looked_.wait_for(lock, kHangLimit, [this] { return looks_ > 0; });
    }

    // What the last look reported.
    DWORD lastLook() const {
        std::lock_guard lock(mutex_);
        return queued_;
    }

    int flushes() const {
        std::lock_guard lock(mutex_);
        return flushes_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable looked_;
    DWORD queued_ = 0;
    DWORD leaving_ = 0;
    int looks_ = 0;
    int flushes_ = 0;
};

struct WriteResult {
    BOOL ok;
    int error;
    DWORD written;
    std::chrono::steady_clock::duration took;
    double cpuSeconds;
};

// A port on a pseudo-terminal whose driver's output queue is the scripted one.
class ScriptedQueueTest : public PortTest {
protected:
    void SetWriteTimeouts(DWORD multiplier, DWORD constant) {
        COMMTIMEOUTS timeouts{0, 0, 0, multiplier, constant};
        ASSERT_TRUE(SetCommTimeouts(handle, &timeouts));
    }

    WriteResult WriteAll(const std::vector<std::uint8_t>& bytes) {
        return Promptly([this, &bytes] {
            const auto start = std::chrono::steady_clock::now();
            const double cpuBefore = ThreadCpuSeconds();
            DWORD written = 0;
            errno = 0;
            const BOOL ok = WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()),
                                      &written, nullptr);
            const int error = errno;
            return WriteResult{ok, error, written, std::chrono::steady_clock::now() - start,
                               ThreadCpuSeconds() - cpuBefore};
        });
    }

    ScriptedOutputQueue queue;
    const ScopedOutputQueue scoped{queue};
};

// What another thread does to the port while a write waits for its bytes to leave.
using Meanwhile = std::function<void(HANDLE, PtyFixture&)>;

struct DrainCase {
    const char* name;
    DWORD queued;  // bytes the driver holds at the first look
    DWORD leaving; // bytes that leave before each later look
    DWORD multiplier;
    DWORD constant;
    Meanwhile meanwhile; // none when empty
    BOOL ok;
    int error;
    DWORD written;
    int flushes;
};

void PrintTo(const DrainCase& row, std::ostream* out) {
    *out << row.name;
}

const std::vector<std::uint8_t> kDecision = {0x02, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70};

class WriteDrainTest : public ScriptedQueueTest, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(WriteDrainTest, EndsWhenTheBytesHaveLeftOrTheWriteCannotWaitLonger) {
    const DrainCase& row = GetParam();
    queue.script(row.queued, row.leaving);
    SetWriteTimeouts(row.multiplier, row.constant);
    const HANDLE port = handle;
    auto meanwhile = std::async(std::launch::async, [this, port, &row] {
        if (row.meanwhile && queue.waitForALook()) {
            row.meanwhile(port, pty);
        }
    });
    const WriteResult result = WriteAll(kDecision);
    meanwhile.get();

    EXPECT_EQ(result.ok, row.ok);
    if (!row.ok) {
        EXPECT_EQ(result.error, row.error) << std::strerror(result.error);
    }
    EXPECT_EQ(result.written, row.written);
    EXPECT_EQ(queue.flushes(), row.flushes);
    if (result.ok) {
        EXPECT_EQ(queue.lastLook(), 0U) << "returned before the bytes had left";
    }
    if (row.error == ETIMEDOUT) {
        const auto bound =
            std::chrono::milliseconds(row.multiplier * kDecision.size() + row.constant);
        EXPECT_GE(result.took, bound) << "gave up before the write total timeout";
    }
    // A sanity bound, not a measurement: a drain that polled without sleeping would use far more.
    EXPECT_LT(result.cpuSeconds, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Drain, WriteDrainTest,
    ::testing::Values(
        DrainCase{"DrainsWithinTheBound", 8, 1, 0, 1000, {}, TRUE, 0, 8, 0},
        DrainCase{"NeverDrains", 3, 0, 25, 50, {}, FALSE, ETIMEDOUT, 5, 1},
        DrainCase{"StillHoldsAnEarlierWrite", 20, 0, 0, 100, {}, FALSE, ETIMEDOUT, 0, 1},
        DrainCase{"AbortedWithoutABound", 3, 0, 0, 0,
                  [](HANDLE port, PtyFixture&) { PurgeComm(port, PURGE_TXABORT); }, FALSE,
                  ECANCELED, 5, 0},
        DrainCase{"ClosedWithoutABound", 3, 0, 0, 0,
                  [](HANDLE port, PtyFixture&) { CloseHandle(port); }, FALSE, ECANCELED, 5, 0},
        DrainCase{"HungUpWithoutABound", 3, 0, 0, 0,
                  [](HANDLE, PtyFixture& device) { device.HangUp(); }, FALSE, EIO, 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Fills the pseudo-terminal's queue: the test side never reads.
const std::vector<std::uint8_t> kMoreThanThePtyHolds(1 << 20, 0x55);

TEST_F(ScriptedQueueTest, AWriteThatCannotHandItsBytesOverInTimeDiscardsWhatTheDriverHolds) {
    queue.script(1, 0);
    SetWriteTimeouts(0, 100);
    const WriteResult result = WriteAll(kMoreThanThePtyHolds);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, ETIMEDOUT);
    EXPECT_EQ(queue.flushes(), 1);
    EXPECT_GT(result.written, 0U);
    EXPECT_LT(result.written, kMoreThanThePtyHolds.size() - 1);
}

TEST_F(ScriptedQueueTest, ClearCommErrorAndPurgeCommReachTheDriversOutputQueue) {
    queue.script(7, 0);
    COMSTAT stat{};
    ASSERT_TRUE(ClearCommError(handle, nullptr, &stat));
    EXPECT_EQ(stat.cbOutQue, 7U);
    ASSERT_TRUE(PurgeComm(handle, PURGE_TXCLEAR));
    EXPECT_EQ(queue.flushes(), 1);
}

} // namespace
