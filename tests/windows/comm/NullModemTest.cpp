// Two handles on the two ends of a null modem: bytes both ways, reads under COMMTIMEOUTS, the
// event wait, and the calls of one thread that end another's blocked call.
#include "NullModem.h"
#include "UnderWine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <string>

using namespace std::chrono_literals;

namespace {

// How long a blocked call is given to show that it stays blocked, and the bound of every wait
// for a call to end.
constexpr auto kStaysBlocked = 200ms;
constexpr auto kEndsWithin = 5s;

struct TEnded {
    BOOL Result;
    int Errno;
    DWORD Value;
};

std::string EveryByteValue() {
    std::string bytes;
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

void Send(HANDLE port, const std::string& bytes) {
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(port, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        << errno;
    EXPECT_EQ(written, bytes.size());
}

std::future<TEnded> WaitForEventOn(HANDLE port) {
    return std::async(std::launch::async, [port] {
        DWORD events = 0xdead;
        const BOOL result = WaitCommEvent(port, &events, nullptr);
        return TEnded{result, errno, events};
    });
}

// Without timeouts the read waits until it has all `count` bytes.
std::future<TEnded> ReadOn(HANDLE port, DWORD count = 64) {
    return std::async(std::launch::async, [port, count] {
        char buffer[64];
        DWORD read = 0;
        const BOOL result = ReadFile(port, buffer, count, &read, nullptr);
        return TEnded{result, errno, read};
    });
}

// A call that should still be blocked: what it ended with, when it did end.
::testing::AssertionResult StaysBlocked(std::future<TEnded>& call) {
    if (call.wait_for(kStaysBlocked) == std::future_status::timeout) {
        return ::testing::AssertionSuccess();
    }
    const TEnded ended = call.get();
    return ::testing::AssertionFailure() << "ended with " << ended.Result << ", errno "
                                         << ended.Errno << ", value " << ended.Value;
}

// Repeats `end` until the blocked call ends (it may come before the call has begun to wait).
template <typename End> bool EndsAfter(std::future<TEnded>& blocked, End&& end) {
    const auto giveUp = std::chrono::steady_clock::now() + kEndsWithin;
    while (std::chrono::steady_clock::now() < giveUp) {
        end();
        if (blocked.wait_for(10ms) == std::future_status::ready) {
            return true;
        }
    }
    return false;
}

void ExpectCancelled(std::future<TEnded>& ended) {
    const TEnded result = ended.get();
    EXPECT_FALSE(result.Result);
    EXPECT_EQ(result.Errno, ECANCELED);
}

void NoTimeouts(HANDLE port) {
    COMMTIMEOUTS none{};
    ASSERT_TRUE(SetCommTimeouts(port, &none));
}

TEST_F(NullModemTest, EveryByteValueGoesBothWaysUnchanged) {
    const std::string bytes = EveryByteValue();
    Send(FA, bytes);
    EXPECT_EQ(ReadUpTo(FB, bytes.size()), bytes);
    const std::string back(bytes.rbegin(), bytes.rend());
    Send(FB, back);
    EXPECT_EQ(ReadUpTo(FA, back.size()), back);
}

TEST_F(NullModemTest, AReadOfNothingEndsAtItsTotalTimeoutWithSuccess) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = 50;
    ASSERT_TRUE(SetCommTimeouts(FA, &timeouts));
    char buffer[8];
    DWORD read = 99;
    const auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(ReadFile(FA, buffer, sizeof buffer, &read, nullptr)) << errno;
    EXPECT_EQ(read, 0U);
    EXPECT_LT(std::chrono::steady_clock::now() - began, kEndsWithin);
}

// The link's own timeouts: the bytes that came end the read once the line is quiet.
TEST_F(NullModemTest, AReadUnderTheLinksTimeoutsReturnsTheBytesThatCame) {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 50;
    timeouts.ReadTotalTimeoutConstant = 50;
    ASSERT_TRUE(SetCommTimeouts(FA, &timeouts));
    Send(FB, "\x80\x81\x82");
    EXPECT_EQ(ReadUpTo(FA, 3), "\x80\x81\x82");
}

struct TSettingsRow {
    const char* Case;
    const char* Definition;
    // A pseudo-terminal keeps 8 data bits and no parity whatever it is told, and wine's
    // SetCommState does not say so.
    bool APseudoTerminalKeepsIt;
};

const TSettingsRow Settings[] = {
    {"SpeedAndStopBits", "19200,n,8,2", true},
    {"ParityAndDataBits", "1200,e,7,1", false},
};

class SettingsTest : public NullModemTest, public ::testing::WithParamInterface<TSettingsRow> {};

TEST_P(SettingsTest, ReadBackAsSet) {
    if (!GetParam().APseudoTerminalKeepsIt && UnderWine()) {
        GTEST_SKIP() << "the null modem's pseudo-terminal cannot keep these settings";
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ASSERT_TRUE(GetCommState(FA, &dcb));
    ASSERT_TRUE(BuildCommDCBA(GetParam().Definition, &dcb));
    ASSERT_TRUE(SetCommState(FA, &dcb)) << errno;
    DCB now{};
    now.DCBlength = 77;
    ASSERT_TRUE(GetCommState(FA, &now)) << errno;
    EXPECT_EQ(now.DCBlength, 77U);
    EXPECT_EQ(now.BaudRate, dcb.BaudRate);
    EXPECT_EQ(now.Parity, dcb.Parity);
    EXPECT_EQ(now.ByteSize, dcb.ByteSize);
    EXPECT_EQ(now.StopBits, dcb.StopBits);
}

INSTANTIATE_TEST_SUITE_P(Rows, SettingsTest, ::testing::ValuesIn(Settings),
                         [](const auto& info) { return std::string(info.param.Case); });

TEST_F(NullModemTest, TheTimeoutsReadBackAsSet) {
    COMMTIMEOUTS timeouts{7, 6, 5, 4, 3};
    ASSERT_TRUE(SetCommTimeouts(FA, &timeouts));
    COMMTIMEOUTS read{};
    ASSERT_TRUE(GetCommTimeouts(FA, &read));
    EXPECT_EQ(std::memcmp(&read, &timeouts, sizeof read), 0);
}

TEST_F(NullModemTest, AnEventWaitEndsOnlyWithTheBytesThatCame) {
    ASSERT_TRUE(SetCommMask(FA, EV_RXCHAR));
    auto waiting = WaitForEventOn(FA);
    // Wine ends its own wait at once with no event: that must not reach the caller.
    ASSERT_TRUE(StaysBlocked(waiting));
    Send(FB, "go");
    ASSERT_EQ(waiting.wait_for(kEndsWithin), std::future_status::ready);
    const TEnded ended = waiting.get();
    EXPECT_TRUE(ended.Result) << ended.Errno;
    EXPECT_EQ(ended.Value, EV_RXCHAR);
    EXPECT_EQ(ReadUpTo(FA, 2), "go");
}

TEST_F(NullModemTest, AnEventWaitWithBytesQueuedEndsAtOnce) {
    ASSERT_TRUE(SetCommMask(FA, EV_RXCHAR));
    Send(FB, "x");
    auto waiting = WaitForEventOn(FA);
    ASSERT_EQ(waiting.wait_for(kEndsWithin), std::future_status::ready);
    EXPECT_EQ(waiting.get().Value, EV_RXCHAR);
}

struct TEndRow {
    const char* Case;
    bool Read; // a blocked ReadFile, else a blocked WaitCommEvent
    void (*End)(HANDLE port);
};

const TEndRow Ends[] = {
    {"MaskChangeEndsAnEventWait", false, [](HANDLE p) { SetCommMask(p, EV_RXCHAR); }},
    {"MaskClearedEndsAnEventWait", false, [](HANDLE p) { SetCommMask(p, 0); }},
    {"ReadAbortEndsAnEventWait", false, [](HANDLE p) { PurgeComm(p, PURGE_RXABORT); }},
    {"ReadAbortEndsARead", true, [](HANDLE p) { PurgeComm(p, PURGE_RXABORT); }},
};

class BlockedCallTest : public NullModemTest, public ::testing::WithParamInterface<TEndRow> {};

TEST_P(BlockedCallTest, EndsWithEcanceledAndThePortGoesOn) {
    NoTimeouts(FA);
    ASSERT_TRUE(SetCommMask(FA, EV_RXCHAR));
    auto blocked = GetParam().Read ? ReadOn(FA) : WaitForEventOn(FA);
    ASSERT_TRUE(StaysBlocked(blocked));
    ASSERT_TRUE(EndsAfter(blocked, [&] { GetParam().End(FA); }));
    ExpectCancelled(blocked);
    Send(FB, "on");
    COMMTIMEOUTS bounded{};
    bounded.ReadTotalTimeoutConstant = kReadBoundMs;
    ASSERT_TRUE(SetCommTimeouts(FA, &bounded));
    EXPECT_EQ(ReadUpTo(FA, 2), "on");
}

INSTANTIATE_TEST_SUITE_P(Rows, BlockedCallTest, ::testing::ValuesIn(Ends),
                         [](const auto& info) { return std::string(info.param.Case); });

TEST_F(NullModemTest, AWriteAbortDoesNotEndARead) {
    NoTimeouts(FA);
    auto reading = ReadOn(FA, 1);
    ASSERT_TRUE(PurgeComm(FA, PURGE_TXABORT | PURGE_TXCLEAR));
    ASSERT_TRUE(StaysBlocked(reading));
    Send(FB, "r");
    ASSERT_EQ(reading.wait_for(kEndsWithin), std::future_status::ready);
    EXPECT_EQ(reading.get().Value, 1U);
}

// CloseHandle returns once the blocked calls have left the port and its device is closed, so the
// port opens again at once (Windows lets one handle at a time have a port; wine does not refuse a
// second). Each call returns in its own thread after it has left, a moment after the close.
TEST_F(NullModemTest, CloseEndsTheBlockedCallsAndReturnsOnceTheyHaveLeft) {
    NoTimeouts(FA);
    ASSERT_TRUE(SetCommMask(FA, EV_RXCHAR));
    auto reading = ReadOn(FA);
    auto waiting = WaitForEventOn(FA);
    ASSERT_TRUE(StaysBlocked(reading));
    ASSERT_EQ(waiting.wait_for(0s), std::future_status::timeout);
    ASSERT_TRUE(CloseHandle(FA));
    const HANDLE closed = FA;
    FA = OpenPort(FNames[0]);
    EXPECT_NE(FA, INVALID_HANDLE_VALUE) << errno;
    ASSERT_EQ(reading.wait_for(kEndsWithin), std::future_status::ready);
    ASSERT_EQ(waiting.wait_for(kEndsWithin), std::future_status::ready);
    ExpectCancelled(reading);
    ExpectCancelled(waiting);
    DWORD mask = 0;
    EXPECT_FALSE(GetCommMask(closed, &mask));
}

TEST_F(NullModemTest, AWriteGoesOutWhileAnotherThreadWaitsForEvents) {
    ASSERT_TRUE(SetCommMask(FA, EV_RXCHAR));
    auto waiting = WaitForEventOn(FA);
    ASSERT_TRUE(StaysBlocked(waiting));
    Send(FA, "while");
    EXPECT_EQ(ReadUpTo(FB, 5), "while");
    ASSERT_TRUE(EndsAfter(waiting, [&] { SetCommMask(FA, EV_RXCHAR); }));
    ExpectCancelled(waiting);
}

} // namespace
