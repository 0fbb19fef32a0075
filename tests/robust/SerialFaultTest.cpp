// The program under faults of the serial line: the device vanishes in the middle of a run, floods
// garbage, or stalls in the middle of a burst, and an escrow report's 0x81 arrives just before a
// long pause. The console keeps running, does not keep a processor busy, answers what it is sent
// once the line works, and still ends at once with 0 when its window is closed.
#include "JournalOnDisk.h"
#include "RunningConsole.h"
#include "SanitizedBuild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr auto Pause = 2000ms;
constexpr auto ReplyBound = 10s;

class SerialFaultTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Display = std::make_unique<PrivateDisplay>(); }
    static void TearDownTestSuite() { Display.reset(); }

    void SetUp() override { Console = std::make_unique<RunningConsole>(*Display); }
    void TearDown() override { Console.reset(); }

    PtyFixture& Device() { return Console->Device(); }

    // Takes what the console has sent so far, without waiting for more.
    void TakeReplies() {
        while (!Device().ReadAvailable(0ms).empty()) {
        }
    }

    void ExpectIdleWhile(std::chrono::milliseconds Period, const char* What) {
        const double used = ProcessorTimeOver(*Console, Period).count();
        const double period = std::chrono::duration<double>(Period).count();
        EXPECT_LT(used, IdleShare * period) << "the console keeps a processor busy " << What;
    }

    void ExpectAnswersAPowerUpReport() {
        Device().Write({0x80});
        EXPECT_EQ(Device().ReadExactly(1, ReplyBound), (Bytes{0x02}));
    }

    void ExpectRunningAndClosedWithZero() {
        EXPECT_TRUE(Console->Running());
        EXPECT_EQ(Console->Close(), 0);
    }

    static inline std::unique_ptr<PrivateDisplay> Display;
    std::unique_ptr<RunningConsole> Console;
};

TEST_F(SerialFaultTest, DeviceVanishingInTheMiddleOfABurst) {
    ExpectAnswersAPowerUpReport();
    Device().Write({0x2F, 0x80, 0x2F}); // the read of this burst is still going on
    Device().HangUp();
    ExpectIdleWhile(Pause, "once its device has gone");
    ExpectRunningAndClosedWithZero();
}

// The console keeps a journal here: its record of each handled batch shows when the whole flood
// has been handled, and so every reply to it sent.
TEST_F(SerialFaultTest, FloodOfGarbage) {
    Console = std::make_unique<RunningConsole>(
        *Display, RunningConsole::Options{.MoreCommIniLines = {"Journal=journal.db"}});
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::size_t sent = 0;
    const auto floodEnds = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < floodEnds) {
        Bytes garbage(64);
        for (std::uint8_t& b : garbage)
            b = static_cast<std::uint8_t>(byte(random));
        Device().Write(garbage);
        sent += garbage.size();
        Device().ReadAvailable(0ms);      // the replies to the reports in it
        std::this_thread::sleep_for(5ms); // the flood's own pace, for the second it lasts
    }
    // An 0x81 at the very end waits for its type byte; 0x00 gives it one without a code.
    Device().Write({0x00});
    ++sent;
    ASSERT_TRUE(WaitUntilTheJournal(
        Console->Folder() / "journal.db",
        [sent](const TJournalReader& Journal) { return HandledBytesIn(Journal) == sent; }))
        << "the flood was not handled";
    TakeReplies();
    ExpectAnswersAPowerUpReport();
    ExpectIdleWhile(Pause, "after a flood");
    ExpectRunningAndClosedWithZero();
}

TEST_F(SerialFaultTest, LineStallingInTheMiddleOfABurst) {
    Device().Write({0x80, 0x2F, 0x2F});
    EXPECT_EQ(Device().ReadExactly(1, ReplyBound), (Bytes{0x02}));
    ExpectIdleWhile(Pause, "while the line stalls");
    Device().Write({0x2F, 0x8F});
    EXPECT_EQ(Device().ReadExactly(1, ReplyBound), (Bytes{0x02}));
    ExpectRunningAndClosedWithZero();
}

TEST_F(SerialFaultTest, EscrowReportWhoseTypeByteComesAfterALongPause) {
    Device().Write({0x2F, 0x81});
    ExpectIdleWhile(Pause, "while an escrow report waits for its type byte");
    EXPECT_TRUE(Device().ReadAvailable(0ms).empty()) << "nothing is decided without the type byte";
    // Too late to be that report's type byte: bill type 6, whose switch is off, is not rejected.
    Device().Write({0x45});
    EXPECT_TRUE(Device().ReadAvailable(1s).empty()) << "the expired report decided a bill";
    ExpectAnswersAPowerUpReport();
    ExpectRunningAndClosedWithZero();
}

TEST_F(SerialFaultTest, DeviceThatTakesNoMoreBytes) {
    // Under XON/XOFF the device's XOFF stops the line; the answer to its power-up report cannot go
    // out, and the window must not wait for it.
    Console = std::make_unique<RunningConsole>(*Display,
                                               RunningConsole::Options{.Settings = "9600,n,8,1,x"});
    Device().Write({0x13, 0x80});
    ASSERT_TRUE(Device().WaitUntilRead(5s)) << "the power-up report was not read";
    ExpectRunningAndClosedWithZero();
}

// A held line and a batch that calls for 300 answers, then the operator or the system ends the
// program: the batch's answers cost one bound together, so the program ends at once.
struct WayOut {
    const char* Name;
    std::function<std::optional<int>(RunningConsole&)> Take;
};

const WayOut WaysOut[] = {
    {"CloseBox", [](RunningConsole& C) { return C.Close(); }},
    {"Sigterm",
     [](RunningConsole& C) {
         ::kill(C.Pid(), SIGTERM);
         return C.Ended();
     }},
};

class HeldLineWayOutTest : public SerialFaultTest, public testing::WithParamInterface<WayOut> {};

// Answering one at a time, each after its own 200 ms bound, the batch would hold the program for a
// minute. The sanitizers slow the program's own end several times over.
#if BA_SANITIZED_BUILD
constexpr auto WayOutBound = 3s;
#else
constexpr auto WayOutBound = 1s;
#endif

TEST_P(HeldLineWayOutTest, EndsWithinASecondWhileABatchOfAnswersIsHeld) {
    Console = std::make_unique<RunningConsole>(*Display,
                                               RunningConsole::Options{.Settings = "9600,n,8,1,x"});
    Device().Write({0x13});
    Device().Write(Bytes(300, 0x80));
    ASSERT_TRUE(Device().WaitUntilRead(5s));
    // The operator's moment, on purpose: the read ends 50 ms after the last byte and the answers
    // then wait out their bound, so the request comes while they are held. Nothing outside the
    // program shows the answering itself: the held line takes no byte.
    std::this_thread::sleep_for(100ms);
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(GetParam().Take(*Console), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, WayOutBound);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, HeldLineWayOutTest, testing::ValuesIn(WaysOut),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
