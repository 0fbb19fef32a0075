/*
 * Plays scripted conversations against a Device and compares the bytes it sends and the notes it
 * makes with what each row expects. Small functions build the Steps, Play turns each one into a
 * call on its device, and Recorder keeps both kinds of output in order. Time is a plain value that
 * moves only in wait steps, so a timeout of 30 s costs no real time and can be met to the
 * millisecond. The tests after the table look at the deadlines, at when bills are taken, and at
 * bill types out of range.
 */
#include "Device.h"
#include "DeviceCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

struct Recorder : DeviceOutput {
    void send(std::uint8_t code) override { sent.push_back(code); }
    void note(const std::string& event) override { notes.push_back(event); }

    // Looks for the part inside each note, so a row names just the words that matter. An empty
    // part matches any note but still fails if there is none.
    bool noted(const std::string& part) const {
        return std::any_of(notes.begin(), notes.end(), [&](const std::string& note) {
            return note.find(part) != std::string::npos;
        });
    }

    std::vector<std::uint8_t> sent;
    std::vector<std::string> notes;
};

// One thing done to the device. The meaning of value depends on kind: a bill type for Insert, a
// byte for Report and Receive, milliseconds for Wait, and nothing for PowerUp.
struct Step {
    enum class Kind { PowerUp, Insert, Report, Receive, Wait };
    Kind kind;
    int value = 0;
};

Step powerUp() {
    return {Step::Kind::PowerUp};
}
Step insert(int type) {
    return {Step::Kind::Insert, type};
}
Step report(std::uint8_t status) {
    return {Step::Kind::Report, status};
}
Step receive(std::uint8_t byte) {
    return {Step::Kind::Receive, byte};
}
Step wait(int ms) {
    return {Step::Kind::Wait, ms};
}

struct Conversation {
    const char* name;
    std::vector<Step> steps;
    // Everything sent over the whole conversation, in order; an extra byte fails the row as much
    // as a missing one.
    std::vector<std::uint8_t> sent;
    // Part of a note that the device must make on the way.
    std::string note;
};

void PrintTo(const Conversation& conversation, std::ostream* out) {
    *out << conversation.name;
}

// Plays the steps against a device with the usual timeouts (2 s, 30 s), starting idle.
class Play {
public:
    explicit Play(DeviceTimeouts timeouts = {}) : device(timeouts, output) {}

    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps)
            take(step);
    }

    // Declared before device, which is constructed with it: members are built in this order and
    // destroyed in reverse, so the output outlives the device.
    Recorder output;
    Device device;
    Clock::time_point now{};

private:
    void take(const Step& step) {
        // Only Report and Receive use this, and their values began as a byte, so nothing is lost;
        // Insert passes the int on whole.
        const auto byte = static_cast<std::uint8_t>(step.value);
        switch (step.kind) {
        case Step::Kind::PowerUp:
            return device.powerUp(now);
        case Step::Kind::Insert:
            return device.insertBill(step.value, now);
        case Step::Kind::Report:
            return device.reportStatus(byte);
        case Step::Kind::Receive:
            return device.receive(byte, now);
        case Step::Kind::Wait:
            // The clock moves before the device hears of it, so waits of 1999 and 1 ms bring it
            // exactly to the 2 s timeout.
            now += Millis(step.value);
            return device.advance(now);
        }
    }
};

class SimDeviceConversation : public testing::TestWithParam<Conversation> {};

TEST_P(SimDeviceConversation, SendsWhatTheDeviceWould) {
    const Conversation& conversation = GetParam();
    Play play;
    play.run(conversation.steps);
    EXPECT_EQ(play.output.sent, conversation.sent);
    // Refusals and ignored bytes send nothing, so only the note shows what the device made of
    // them.
    EXPECT_TRUE(play.output.noted(conversation.note))
        << "no note with '" << conversation.note << "'";
}

using C = Conversation;

// A bill's type byte is 0x3F plus its type, so bill 1 gives 0x40 and bill 16 gives 0x4F. During
// power-up 0x02 answers a report; in escrow it accepts the bill, which ends in 0x10, while 0x0F
// refuses it and ends in 0x11. The two rows with 29999 ms hold the escrow timeout from both sides:
// an answer then still stacks the bill, but one more millisecond returns it and the late 0x02
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Sim, SimDeviceConversation,
    testing::Values(C{"PowerUpWaitsForEachAnswer",
                      {powerUp(), receive(0x02), receive(0x02), insert(1)},
                      {0x80, 0x8F, 0x81, 0x40},
                      "power-up done"},
                    C{"PowerUpGoesOnWithoutAnswers",
                      {powerUp(), wait(1999), wait(1), wait(2000), insert(1)},
                      {0x80, 0x8F, 0x81, 0x40},
                      "no answer to 0x80"},
                    C{"BillRefusedWhilePoweringUp",
                      {powerUp(), receive(0x02), insert(1)},
                      {0x80, 0x8F},
                      "bill 1 refused: powering up"},
                    C{"AcceptedBillIsStacked",
                      {insert(3), receive(0x02)},
                      {0x81, 0x42, 0x10},
                      "bill 3 stacked"},
                    C{"RejectedBillIsReturned",
                      {insert(16), receive(0x0F)},
                      {0x81, 0x4F, 0x11},
                      "bill 16 returned"},
                    C{"UndecidedBillIsReturnedInTime",
                      {insert(1), wait(29999), wait(1), receive(0x02)},
                      {0x81, 0x40, 0x11},
                      "returned: no decision in time"},
                    C{"DecisionJustInTimeCounts",
                      {insert(1), wait(29999), receive(0x02)},
                      {0x81, 0x40, 0x10},
                      "bill 1 stacked"},
                    C{"OneBillIsStackedOnce",
                      {insert(2), receive(0x02), receive(0x02), receive(0x0F)},
                      {0x81, 0x41, 0x10},
                      "ignored 0x02: nothing to acknowledge"},
                    C{"DisabledRefusesUntilEnabled",
                      {receive(0x3E), insert(1), receive(0x5E), insert(2)},
                      {0x81, 0x41},
                      "bill 1 refused: disabled"},
                    C{"DisableKeepsTheBillInEscrow",
                      {insert(1), receive(0x3E), receive(0x02), insert(2)},
                      {0x81, 0x40, 0x10},
                      "bill 2 refused: disabled"},
                    C{"SecondBillRefusedDuringEscrow",
                      {insert(1), insert(2), receive(0x02)},
                      {0x81, 0x40, 0x10},
                      "bill 2 refused: bill 1 is in escrow"},
                    C{"ResetReturnsTheBillAndPowersUp",
                      {insert(1), receive(0x30), receive(0x02)},
                      {0x81, 0x40, 0x11, 0x80, 0x8F},
                      "bill 1 returned: powering up"},
                    C{"ResetEnablesAgain",
                      {receive(0x3E), receive(0x30), receive(0x02), receive(0x02), insert(1)},
                      {0x80, 0x8F, 0x81, 0x40},
                      "reset"},
                    C{"FaultStatusEndsTheEscrow",
                      {insert(1), report(0x21), receive(0x02), insert(2)},
                      {0x81, 0x40, 0x21, 0x81, 0x41},
                      "bill 1 out of escrow: status 0x21"},
                    C{"OtherStatusLeavesTheEscrow",
                      {insert(1), report(0x2F), receive(0x02)},
                      {0x81, 0x40, 0x2F, 0x10},
                      "bill 1 stacked"},
                    C{"StatusWhileIdleIsOnlySent",
                      {report(0x29), insert(1)},
                      {0x29, 0x81, 0x40},
                      "bill 1 inserted"},
                    C{"UnknownAndUnexpectedBytesChangeNothing",
                      {receive(0x55), receive(0x02), receive(0x0F), receive(0x81), receive(0xFF),
                       insert(1)},
                      {0x81, 0x40},
                      "ignored 0x55: unknown code"}),
    [](const testing::TestParamInfo<Conversation>& info) { return info.param.name; });

// An owner that sleeps until nextDeadline relies on it after each change of state: empty when
// idle, otherwise the end of the running timeout. The answer given after 100 ms starts a full 500
// ms for the second report, counted from that moment, rather than keeping the first deadline.
TEST(SimDevice, WakesItsOwnerForEachTimeout) {
    Play play(DeviceTimeouts{Millis(500), Millis(5000)});
    EXPECT_EQ(play.device.nextDeadline(), std::nullopt);
    play.run({powerUp()});
    EXPECT_EQ(play.device.nextDeadline(), play.now + Millis(500));
    play.run({wait(100), receive(0x02)});
    EXPECT_EQ(play.device.nextDeadline(), play.now + Millis(500));
    play.run({receive(0x02)});
    EXPECT_EQ(play.device.nextDeadline(), std::nullopt);
    play.run({insert(7)});
    EXPECT_EQ(play.device.nextDeadline(), play.now + Millis(5000));
    play.run({wait(5000)});
    EXPECT_EQ(play.device.nextDeadline(), std::nullopt);
    // 0x46 is the type byte of bill 7, and 0x11 is its return once the 5000 ms are up.
    EXPECT_EQ(play.output.sent, (std::vector<std::uint8_t>{0x80, 0x8F, 0x81, 0x46, 0x11}));
}

// Three reasons for not taking bills come up in turn: a bill in escrow, the disable 0x3E, and the
// power-up that the reset 0x30 starts.
TEST(SimDevice, TakesBillsOnlyWhenEnabledAndIdle) {
    Play play;
    EXPECT_TRUE(play.device.takingBills());
    play.run({insert(1)});
    EXPECT_FALSE(play.device.takingBills());
    // The 0x02 settles bill 1 first, which leaves the disable as the only reason.
    play.run({receive(0x02), receive(0x3E)});
    EXPECT_FALSE(play.device.takingBills());
    play.run({receive(0x30)});
    EXPECT_FALSE(play.device.takingBills());
    // No 0x5E is sent here: the reset has already undone the disable, so finishing the power-up is
    // enough.
    play.run({receive(0x02), receive(0x02)});
    EXPECT_TRUE(play.device.takingBills());
}

// A type out of range is the caller's mistake and throws, unlike a bill refused while the device
// is busy or disabled, which just leaves a note. The check has to come before 0x81 goes out.
TEST(SimDevice, KnowsNoBillTypeOutsideOneToSixteen) {
    Play play;
    EXPECT_THROW(play.device.insertBill(0, play.now), std::invalid_argument);
    EXPECT_THROW(play.device.insertBill(17, play.now), std::invalid_argument);
    EXPECT_TRUE(play.output.sent.empty());
}

} // namespace
