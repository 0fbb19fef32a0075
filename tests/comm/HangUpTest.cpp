// A device that goes away: calls fail at once, and keep failing without burning the processor.
#include "CommTestSupport.h"

#include <cerrno>

namespace {

class HangUpTest : public PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        ASSERT_TRUE(SetCommMask(handle, EV_RXCHAR));
        SetTimeouts(50);
        pty.HangUp();
    }
};

TEST_F(HangUpTest, EveryTransferFailsPromptly) {
    const Outcome wait = Promptly([this] { return WaitOutcome(handle); });
    EXPECT_FALSE(wait.ok);
    EXPECT_EQ(wait.error, EIO);

    const Outcome read = Promptly([this] { return Read(4999); });
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, EIO);
    EXPECT_TRUE(read.bytes.empty());

    DWORD written = 7;
    EXPECT_FALSE(WriteFile(handle, "x", 1, &written, nullptr));
    EXPECT_EQ(written, 0U);

    COMSTAT stat{};
    const BOOL cleared = ClearCommError(handle, nullptr, &stat);
    EXPECT_TRUE(!cleared || stat.cbInQue == 0) << "a lost device reports no input";
}

TEST_F(HangUpTest, ALoopOnTheFailingCallsUsesAlmostNoProcessorTime) {
    const double before = ThreadCpuSeconds();
    for (int i = 0; i < 100; ++i) {
        DWORD events = 0;
        COMSTAT stat{};
        ClearCommError(handle, nullptr, &stat);
        ASSERT_FALSE(WaitCommEvent(handle, &events, nullptr));
        BYTE buffer[64];
        DWORD got = 0;
        ASSERT_FALSE(ReadFile(handle, buffer, sizeof buffer, &got, nullptr));
    }
    // A sanity bound, not a measurement: a call that spun inside would use far more.
    EXPECT_LT(ThreadCpuSeconds() - before, 0.5);
}

TEST_F(HangUpTest, ClosingALostPortSucceeds) {
    EXPECT_TRUE(CloseHandle(handle));
    handle = INVALID_HANDLE_VALUE;
}

} // namespace
