// Every way the desktop ends the program closes the port first: the signals of a logout, of kill
// and of Ctrl+C, the window system going away, and another client destroying the main window.
// A port that was not closed keeps its exclusive flag, and a console started afterwards by an
// ordinary user cannot open it; so each row ends one console and then starts a second one, as an
// ordinary user (nobody when the test runs as root, whom the flag does not bind), on the same
// pseudo-terminal. The line is found as a shell's terminal would be,
// and each way out leaves it so.
#include "ChildProcess.h"
#include "OtherClient.h"
#include "RunningConsole.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>

namespace {

struct EndRequest {
    const char* Name;
    std::function<void(RunningConsole&, const PrivateDisplay&)> End;
};

std::ostream& operator<<(std::ostream& Out, const EndRequest& R) {
    return Out << R.Name;
}

void Signal(RunningConsole& Console, int Number) {
    ASSERT_EQ(kill(Console.Pid(), Number), 0);
}

const EndRequest EndRequests[] = {
    {"Sigterm", [](RunningConsole& C, const PrivateDisplay&) { Signal(C, SIGTERM); }},
    {"Sigint", [](RunningConsole& C, const PrivateDisplay&) { Signal(C, SIGINT); }},
    {"Sighup", [](RunningConsole& C, const PrivateDisplay&) { Signal(C, SIGHUP); }},
    {"MainWindowDestroyed",
     [](RunningConsole& C, const PrivateDisplay& D) {
         ASSERT_TRUE(DestroyWindowAsAnotherClient(D.Name(), C.Window()));
     }},
    {"DisplayConnectionLost",
     [](RunningConsole& C, const PrivateDisplay& D) {
         ASSERT_TRUE(KillClientAsAnotherClient(D.Name(), C.Window()));
     }},
};

class EndRequestTest : public testing::TestWithParam<EndRequest> {
protected:
    static void SetUpTestSuite() { Display = std::make_unique<PrivateDisplay>(); }
    static void TearDownTestSuite() { Display.reset(); }

    static inline std::unique_ptr<PrivateDisplay> Display;
};

} // namespace

TEST_P(EndRequestTest, ClosesThePortSoThatAnotherUserCanOpenItNext) {
    const auto device = std::make_shared<PtyFixture>();
    const termios found = device->MakeShellLike();
    auto first = std::make_unique<RunningConsole>(*Display, device, RunningConsole::Options{});
    first->Device().Write({0x80});
    EXPECT_FALSE(first->Device().ReadExactly(1, std::chrono::seconds(10)).empty());
    GetParam().End(*first, *Display);
    EXPECT_EQ(first->Ended(), 0);
    first.reset();
    EXPECT_TRUE(SameLineSettings(device->LineSettings(), found)) << "the line is left changed";

    std::unique_ptr<RunningConsole> second;
    ASSERT_NO_THROW(second = std::make_unique<RunningConsole>(
                        *Display, device, RunningConsole::Options{.User = OrdinaryUser()}))
        << "a console started by an ordinary user cannot open the port";
    second->Device().Write({0x80});
    EXPECT_EQ(second->Device().ReadExactly(1, std::chrono::seconds(10)),
              (std::vector<std::uint8_t>{0x02}));
    EXPECT_EQ(second->Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, EndRequestTest, testing::ValuesIn(EndRequests),
                         [](const testing::TestParamInfo<EndRequest>& Info) {
                             return std::string(Info.param.Name);
                         });
