// A credit that reaches the console right before it ends is counted and journalled, however it
// ends: the close box, SIGTERM, SIGHUP, SIGINT, or the session's end (the display going away).
// The 0x10 is written, the test waits until the program has read it off the line, and ends the
// program at once: the bytes read but not yet handled must be handled before the port closes.
#include "JournalOnDisk.h"
#include "JournalSuite.h"
#include "OtherClient.h"
#include "RunningConsole.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>

namespace {

using namespace std::chrono_literals;

struct End {
    const char* Name;
    std::function<void(RunningConsole&, const PrivateDisplay&)> Now;
};

std::ostream& operator<<(std::ostream& Out, const End& E) {
    return Out << E.Name;
}

void Signal(RunningConsole& Console, int Number) {
    ASSERT_EQ(::kill(Console.Pid(), Number), 0);
}

const End Ends[] = {
    {"CloseBox", [](RunningConsole& C, const PrivateDisplay& D) { D.RequestClose(C.Window()); }},
    {"Sigterm", [](RunningConsole& C, const PrivateDisplay&) { Signal(C, SIGTERM); }},
    {"Sighup", [](RunningConsole& C, const PrivateDisplay&) { Signal(C, SIGHUP); }},
    {"Sigint", [](RunningConsole& C, const PrivateDisplay&) { Signal(C, SIGINT); }},
    {"SessionEnd",
     [](RunningConsole& C, const PrivateDisplay& D) {
         ASSERT_TRUE(KillClientAsAnotherClient(D.Name(), C.Window()));
     }},
};

class CreditAtTheEndTest : public JournalSuite<testing::TestWithParam<End>> {};

} // namespace

TEST_P(CreditAtTheEndTest, IsCountedAndJournalledBeforeThePortCloses) {
    auto console = std::make_unique<RunningConsole>(*Display, KeepingTheJournal());
    // Bill type 1 (worth 1) is reported and taken at once; its credit comes last.
    console->Device().Write({0x80, 0x81, 0x40});
    ASSERT_EQ(console->Device().ReadExactly(1, 10s), (std::vector<std::uint8_t>{0x02}));
    console->Device().Write({0x10});
    ASSERT_TRUE(console->Device().WaitUntilRead(10s));
    GetParam().Now(*console, *Display);
    EXPECT_EQ(console->Ended(), 0);

    std::vector<TJournalSessionSummary> sessions;
    TJournalReader(JournalPath.string()).Sessions([&](const TJournalSessionSummary& S) {
        sessions.push_back(S);
    });
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].Credits, 1) << "the credit read before the end is lost";
    EXPECT_EQ(sessions[0].Total, 1);
    EXPECT_TRUE(sessions[0].EndedUs) << "the session has no end";
}

INSTANTIATE_TEST_SUITE_P(Ends, CreditAtTheEndTest, testing::ValuesIn(Ends),
                         [](const auto& Info) { return std::string(Info.param.Name); });
