// WriteFile and ReadFile: exact bytes, and reads timed by the handle's timeouts.
#include "CommTestSupport.h"

#include <cerrno>
#include <numeric>

namespace {

std::vector<std::uint8_t> EveryByteValue() {
    std::vector<std::uint8_t> bytes(256);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

using ReadWriteTest = PortTest;

// The values include carriage return, line feed, XON, XOFF and the interrupt character, which a
// terminal not in raw mode would translate or swallow.
TEST_F(ReadWriteTest, WriteFileSendsEveryByteValueUnchanged) {
    Write(EveryByteValue());
    EXPECT_EQ(pty.ReadExactly(256, kHangLimit), EveryByteValue());
}

TEST_F(ReadWriteTest, ReadFileDeliversEveryByteValueUnchanged) {
    pty.Write(EveryByteValue());
    const Outcome read = Promptly([this] { return Read(256); });
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.bytes, EveryByteValue());
}

TEST_F(ReadWriteTest, ReadFileReturnsAtTheRequestedCount) {
    SetTimeouts(50);
    pty.Write({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // With all ten bytes queued first, the read of four could have taken more, so it is the count
    // that ends it. The six left must stay queued for the next read, which ends on the 50 ms
    // interval.
    ASSERT_EQ(WaitForQueued(10), 10U);
    const Outcome first = Promptly([this] { return Read(4); });
    EXPECT_EQ(first.bytes, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    const Outcome rest = Promptly([this] { return Read(4999); });
    EXPECT_EQ(rest.bytes, (std::vector<std::uint8_t>{5, 6, 7, 8, 9, 10}));
}

TEST_F(ReadWriteTest, ABurstWrittenAtOnceArrivesAsOneRead) {
    SetTimeouts(50);
    std::vector<std::uint8_t> burst(1000);
    // The values wrap after 255, so element 256 is 0 and the last, element 999, is 231.
    std::iota(burst.begin(), burst.end(), 0);
    pty.Write(burst);
    const Outcome read = Promptly([this] { return Read(4999); });
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.bytes, burst);
}

// The device sends its next byte only once the read has ended: the read must end on its own,
// and not before a whole interval has passed without a byte.
TEST_F(ReadWriteTest, AGapLongerThanTheIntervalEndsTheRead) {
    SetTimeouts(50);
    pty.Write({0x81});
    // Taken before the read starts, so the time measured includes the whole interval that the read
    // waits out.
    const auto sent = std::chrono::steady_clock::now();
    const Outcome first = Promptly([this] { return Read(4999); });
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 50ms) << "ended before the interval";
    pty.Write({0x43});
    const Outcome second = Promptly([this] { return Read(4999); });
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.bytes, std::vector<std::uint8_t>{0x81});
    EXPECT_EQ(second.bytes, std::vector<std::uint8_t>{0x43});
}

// Reads that must end on their timeouts: none of them gets all it asked for.
struct TimedRead {
    const char* what;
    COMMTIMEOUTS timeouts;
    // Also the exact result expected, so an empty list means a read that succeeds with no bytes.
    std::vector<std::uint8_t> queued; // sent before the read
};

class TimedReadTest : public PortTest, public ::testing::WithParamInterface<TimedRead> {};

TEST_P(TimedReadTest, EndsWithWhatCameAndSucceeds) {
    COMMTIMEOUTS timeouts = GetParam().timeouts;
    ASSERT_TRUE(SetCommTimeouts(handle, &timeouts));
    if (!GetParam().queued.empty()) {
        pty.Write(GetParam().queued);
        // The bytes must be in the driver before the read starts, or a case that returns at once
        // could miss them.
        ASSERT_EQ(WaitForQueued(static_cast<DWORD>(GetParam().queued.size())),
                  GetParam().queued.size());
    }
    // Asks for more than any row queues, so the count never ends the read. For TotalMultiplier it
    // also sets the limit: 1 ms times 100 bytes is 100 ms.
    const Outcome read = Promptly([this] { return Read(100); });
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.bytes, GetParam().queued);
}

// The timeouts are the read interval, the read multiplier and constant, then the write multiplier
// and constant. MAXDWORD alone as interval returns at once with what is queued; with MAXDWORD as
// multiplier too, the read waits for first data up to the constant. The 10000 ms in the last row
// lies far past kHangLimit, so a read that waited it out despite the queued byte would fail as
// hung.
INSTANTIATE_TEST_SUITE_P(
    Timeouts, TimedReadTest,
    ::testing::Values(TimedRead{"TotalConstantWithNothing", {0, 0, 100, 0, 0}, {}},
                      TimedRead{"TotalConstantWithSome", {0, 0, 100, 0, 0}, {7, 8}},
                      TimedRead{"TotalMultiplier", {0, 1, 0, 0, 0}, {9}},
                      TimedRead{"IntervalAfterSome", {50, 0, 0, 0, 0}, {1, 2, 3}},
                      TimedRead{"MaxIntervalReturnsAtOnce", {MAXDWORD, 0, 0, 0, 0}, {}},
                      TimedRead{"MaxIntervalTakesWhatIsQueued", {MAXDWORD, 0, 0, 0, 0}, {4, 5}},
                      TimedRead{"FirstDataOrConstant", {MAXDWORD, MAXDWORD, 100, 0, 0}, {}},
                      TimedRead{"FirstDataReturnsWithIt", {MAXDWORD, MAXDWORD, 10000, 0, 0}, {6}}),
    [](const auto& info) { return std::string(info.param.what); });

// Fills the pseudo-terminal's queue: the test side never reads.
const std::vector<std::uint8_t> kMoreThanThePtyHolds(1 << 20, 0x55);

TEST_F(ReadWriteTest, AWriteTotalTimeoutEndsAStuckWrite) {
    // Only the write constant is set, so the limit is 100 ms whatever the size of the write.
    COMMTIMEOUTS timeouts{0, 0, 0, 0, 100};
    ASSERT_TRUE(SetCommTimeouts(handle, &timeouts));
    const auto [ok, error, written] = Promptly([this] {
        DWORD n = 0;
        errno = 0;
        const BOOL result = WriteFile(handle, kMoreThanThePtyHolds.data(),
                                      static_cast<DWORD>(kMoreThanThePtyHolds.size()), &n, nullptr);
        // errno belongs to the thread that made the call, and Promptly runs this on another one,
        // so it has to travel back in the result.
        return std::tuple{result, errno, n};
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, ETIMEDOUT);
    // A write that times out still reports the bytes the queue took before it filled: some, but
    // fewer than the 1048576 offered.
    EXPECT_GT(written, 0U);
    EXPECT_LT(written, kMoreThanThePtyHolds.size());
}

} // namespace
