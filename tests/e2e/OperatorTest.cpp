// The operator at work on the real program: ba-console started in its folder on a private X
// server, clicked at the stored places of its controls, a pseudo-terminal playing the acceptor.
// What counts is what the console puts on the wire and what its displays show.
//
// The console handles clicks and received codes one after another, in order. So the RESET that
// ends each conversation proves, by coming next on the wire, that nothing else was sent; and a
// click that sends nothing (a switch, the escrow setting) is followed by one that does before the
// acceptor speaks again.
#include "ConsoleProgram.h"
#include "ConsoleWindow.h"
#include "PtyFixture.h"

#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr auto AnswerBound = 30s;

class OperatorTest : public ConsoleProgram {
protected:
    void SetUp() override {
        ConsoleProgram::SetUp();
        WriteCommIni(Device.SlavePath());
        WriteBillValues();
        Start();
        const std::optional<XWindow> window = MainWindow();
        ASSERT_TRUE(window) << "no main window";
        Window.emplace(*Display, *window);
    }

    // What the console sends next: Count bytes, or fewer if they do not come.
    Bytes Answer(std::size_t Count) { return Device.ReadExactly(Count, AnswerBound); }
    // What the console has sent and the test not yet read, without waiting.
    Bytes AlreadySent() { return Device.ReadAvailable(0ms); }

    void ExpectNothingElseSent() {
        Window->Click(Places::Reset);
        EXPECT_EQ(Answer(1), Bytes{0x30}) << "RESET is the next byte on the wire";
    }

    PtyFixture Device;
    std::optional<ConsoleWindow> Window;
};

// One turn: the acceptor sends bytes or the operator clicks a control; the console's answer on
// the wire; and, when given, what the displays show once the console has handled the turn.
struct Turn {
    Bytes FromDevice = {};
    std::optional<Place> Click = {};
    Bytes Answer = {};
    std::optional<Displays> Then = {};
};

struct Conversation {
    const char* Name;
    std::vector<Turn> Turns;
};

void PrintTo(const Conversation& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class ConversationTest : public OperatorTest, public testing::WithParamInterface<Conversation> {
protected:
    void Play(const Turn& Turn) {
        if (Turn.Click)
            Window->Click(*Turn.Click);
        else
            Device.Write(Turn.FromDevice);
        EXPECT_EQ(Answer(Turn.Answer.size()), Turn.Answer);
        if (Turn.Then) {
            EXPECT_EQ(Window->WaitUntilShown(*Turn.Then), *Turn.Then);
            // The displays change in the same step as any answer, so one is on the wire by now.
            EXPECT_EQ(AlreadySent(), Bytes{}) << "no answer beyond the expected one";
        }
    }
};

TEST_P(ConversationTest, AnswersAndDisplays) {
    for (std::size_t turn = 0; turn < GetParam().Turns.size(); ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn + 1));
        Play(GetParam().Turns[turn]);
    }
    ExpectNothingElseSent();
}

// Bill types 1 and 2 (worth 20 and 50) are enabled at start, type 3 (100) is not; the type byte
// of type n is 0x40 + n - 1. "Escrow" is the setting at start.
const Conversation Conversations[] = {
    {"PowerUpIsAnsweredAndLeavesTheToggleOnEnable",
     {{.FromDevice = {0x80}, .Answer = {0x02}},
      {.FromDevice = {0x8F}, .Answer = {0x02}},
      {.Click = Places::Toggle, .Answer = {0x5E}},
      {.Click = Places::Toggle, .Answer = {0x3E}}}},
    {"TheToggleDisablesThenEnables",
     {{.Click = Places::Toggle, .Answer = {0x3E}}, {.Click = Places::Toggle, .Answer = {0x5E}}}},
    {"AHeldBillIsAcceptedThenCredited",
     {{.FromDevice = {0x81, 0x40}, .Then = Displays{"0", "20", "0"}},
      {.Click = Places::Accept, .Answer = {0x02}},
      {.FromDevice = {0x10}, .Then = Displays{"1", "0", "20"}}}},
    {"AHeldBillIsRejectedThenReturned",
     {{.FromDevice = {0x81, 0x41}, .Then = Displays{"0", "50", "0"}},
      {.Click = Places::Reject, .Answer = {0x0F}},
      {.FromDevice = {0x11}, .Then = Displays{"0", "0", "0"}}}},
    {"ResetDropsTheHeldBill",
     {{.FromDevice = {0x81, 0x40}, .Then = Displays{"0", "20", "0"}},
      {.Click = Places::Reset, .Answer = {0x30}, .Then = Displays{"0", "0", "0"}},
      {.Click = Places::Accept}}},
    {"ADisabledTypeIsRejectedAtOnce", {{.FromDevice = {0x81, 0x42}, .Answer = {0x0F}}}},
    {"NoEscrowAcceptsAnEnabledBillAtOnce",
     {{.Click = Places::NoEscrow},
      {.Click = Places::Reset, .Answer = {0x30}},
      {.FromDevice = {0x81, 0x41}, .Answer = {0x02}, .Then = Displays{"0", "50", "0"}},
      {.FromDevice = {0x10}, .Then = Displays{"1", "0", "50"}}}},
    {"ClickedSwitchesDecideTheTypes",
     {{.Click = Places::NoEscrow},
      {.Click = Places::Switch(3)},
      {.Click = Places::Switch(1)},
      {.Click = Places::Reset, .Answer = {0x30}},
      {.FromDevice = {0x81, 0x42}, .Answer = {0x02}, .Then = Displays{"0", "100", "0"}},
      {.FromDevice = {0x81, 0x40}, .Answer = {0x0F}}}},
    {"ClearCreditClearsTheCountOnly",
     {{.Click = Places::NoEscrow},
      {.Click = Places::Reset, .Answer = {0x30}},
      {.FromDevice = {0x81, 0x40}, .Answer = {0x02}},
      {.FromDevice = {0x10}, .Then = Displays{"1", "0", "20"}},
      {.Click = Places::ClearCredit, .Then = Displays{"0", "0", "20"}},
      {.FromDevice = {0x81, 0x41}, .Answer = {0x02}},
      {.FromDevice = {0x10}, .Then = Displays{"2", "0", "70"}}}},
};

INSTANTIATE_TEST_SUITE_P(Operator, ConversationTest, testing::ValuesIn(Conversations),
                         [](const auto& Row) { return std::string(Row.param.Name); });

// 3000 power-up report pairs in one go; the console reads them in batches of up to 4999 bytes
// and must answer every single code. The device writes while the test reads the answers, so
// neither side of the line fills up.
TEST_F(OperatorTest, ALongBurstOfReportsIsAnsweredCodeForCode) {
    Bytes burst;
    for (int pair = 0; pair < 3000; ++pair)
        burst.insert(burst.end(), {0x80, 0x8F});
    std::thread device([&] {
        try {
            Device.Write(burst);
        } catch (const std::exception& E) {
            ADD_FAILURE() << E.what();
        }
    });
    const Bytes answers = Device.ReadExactly(burst.size(), 60s);
    device.join();
    EXPECT_EQ(answers, Bytes(burst.size(), 0x02));
    ExpectNothingElseSent();
}

} // namespace
