// The conversation's rules that follow the acceptor rather than the screen, event by event, against
// the log, the writes, the transaction state and the view: what a credit is worth, how an escrow
// ends with its device, what a command does after the batch handed over before it, a line that
// holds off, and a held escrow report's time. (What each code does on the real window is in
// tests/handling.)
#include "ConversationRig.h"
#include "WireCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <variant>

using namespace std::chrono_literals;

namespace {

enum class Command { Accept, Reject, Reset, Toggle };

// One batch: each such step is a separate unit, so {0x81} and {0x40} as two steps split an escrow
// report across batches, while {0x81, 0x40} keeps it whole.
struct FromDevice {
    Bytes Sent;
};
// An operator's command; the batch is what the receiver hands over first, within the command.
struct Operator {
    Command Clicked;
    Bytes HandedOverFirst;
};
struct Wait {
    std::chrono::milliseconds Time;
};
struct LineTakesBytes {
    bool Takes;
};
struct DeviceLost {};
// Alters the switches at its place among the steps, so a change has to stand before the batch that
// it should affect.
struct Prepare {
    std::function<void(TestSwitches&)> Change;
};
using Step = std::variant<FromDevice, Operator, Wait, LineTakesBytes, DeviceLost, Prepare>;

const Operator Accept{Command::Accept, {}};
const Operator Reject{Command::Reject, {}};
const Operator Reset{Command::Reset, {}};
const LineTakesBytes LineHeld{false};
const LineTakesBytes LineFree{true};

// The defaults stand for a linked conversation with no bill, no credit and the toggle at
// DisableBA, so a case names just the fields that end otherwise.
struct After {
    int EscrowActive = 0;
    int DecisionPending = 0;
    // Not what a credit is worth: in CreditOfARejectedBillIsWorthThatBill it stays 100 from the
    // accepted bill while the rejected one is credited as 600, and after a power-up it stays 100
    // while a credit counts 0.
    int BillValue = 0;
    int CreditCount = 0;
    std::int64_t Total = 0;
    // What the view offers, apart from DecisionPending: once a bill is credited the buttons are
    // gone with DecisionPending still 1, and after an accept that went out the buttons still show
    // with DecisionPending at 0.
    bool Buttons = false;
    int Count = 0;
    int Escrow = 0;
    // False after a refused write or a lost device. Received bytes bring it back, not a write that
    // succeeds: FailedAcceptLeavesTheDecisionOpen ends unlinked although its second accept went
    // out.
    bool Linked = true;
    // A power-up report turns this to Enable; the toggle command then sends 0x5E and turns it back
    // to DisableBA, even when the line holds off.
    TToggleState Toggle = TToggleState::DisableBA;
};

struct Case {
    // Also the test's name, so it must be unique and hold nothing but letters, digits and
    // underscores.
    const char* Name;
    std::vector<Step> Steps;
    Lines Log;
    std::vector<Bytes> Writes; // every write tried, in order
    After State;
    Lines Notes = {};
};

// GoogleTest prints a failing parameter with this; without it the message would show the raw bytes
// of the struct.
std::ostream& operator<<(std::ostream& Out, const Case& C) {
    return Out << C.Name;
}

Bytes Repeat(std::uint8_t Code, int Times) {
    return Bytes(static_cast<std::size_t>(Times), Code);
}
// Keeps the group's order within each round: two lines repeated 300 times give 600, alternating,
// as 300 power-ups in one batch log them.
Lines Repeat(const Lines& Group, int Times) {
    Lines lines;
    for (int i = 0; i < Times; ++i)
        lines.insert(lines.end(), Group.begin(), Group.end());
    return lines;
}

// Bill types 1 and 2 are enabled; type k is worth 100 k.
const Case Cases[] = {
    // A credit is worth the bill that the acceptor last reported.
    {"CreditOfARejectedBillIsWorthThatBill",
     {FromDevice{{0x81, 0x40}}, Accept, FromDevice{{0x81, 0x45, 0x10}}},
     {"Receive [0x81][0x00]", "Send      [0x02]", "Receive [0x81][0x05]", "Send      [0x0F]",
      "Receive [0x10]"},
     {{0x02}, {0x0F}},
     {.EscrowActive = 1, .BillValue = 100, .CreditCount = 1, .Total = 600, .Count = 1}},
    {"CreditBeforeAnyReportIsWorthNothing",
     {FromDevice{{0x10}}},
     {"Receive [0x10]"},
     {},
     {.CreditCount = 1, .Count = 1}},
    {"TwoCreditsAfterOneReportCountTwice",
     {FromDevice{{0x81, 0x41, 0x10, 0x10}}},
     {"Receive [0x81][0x01]", "Receive [0x10]", "Receive [0x10]"},
     {},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 200,
      .CreditCount = 2,
      .Total = 400,
      .Count = 2}},
    {"CreditOfABillWhoseCaptionIsNoNumberIsWorthNothing",
     {Prepare{[](TestSwitches& S) { S.Captions[5] = "six"; }}, FromDevice{{0x81, 0x45, 0x10}}},
     {"Receive [0x81][0x05]", "Send      [0x0F]", "Receive [0x10]"},
     {{0x0F}},
     {.EscrowActive = 1, .CreditCount = 1, .Count = 1},
     {"bill type 6 credited as 0: 'six' is not a valid integer value"}},

    // A device that powered up or was lost holds no bill: a credit after it is worth nothing, as
    // one before any report is.
    {"CreditAfterAPowerUpIsWorthNothing",
     {FromDevice{{0x81, 0x40}}, Accept, FromDevice{{0x80}}, FromDevice{{0x10}}},
     {"Receive [0x81][0x00]", "Send      [0x02]", "Receive [0x80]", "Send      [0x02]",
      "Receive [0x10]"},
     {{0x02}, {0x02}},
     {.BillValue = 100, .CreditCount = 1, .Count = 1, .Toggle = TToggleState::Enable}},
    {"CreditAfterTheDeviceWasLostIsWorthNothing",
     {FromDevice{{0x81, 0x40}}, Accept, DeviceLost{}, FromDevice{{0x10}}},
     {"Receive [0x81][0x00]", "Send      [0x02]", "Receive [0x10]"},
     {{0x02}},
     {.BillValue = 100, .CreditCount = 1, .Count = 1}},

    // The escrow ends with its device.
    {"PowerUpReportEndsTheEscrow",
     {FromDevice{{0x81, 0x40}}, FromDevice{{0x80}}, Accept},
     {"Receive [0x81][0x00]", "Receive [0x80]", "Send      [0x02]"},
     {{0x02}},
     {.BillValue = 100, .Toggle = TToggleState::Enable}},
    {"LostDeviceEndsTheEscrow",
     {FromDevice{{0x81, 0x40}}, DeviceLost{}, Reject},
     {"Receive [0x81][0x00]"},
     {},
     {.BillValue = 100, .Linked = false}},
    {"LostDeviceExpiresAHeldReport",
     {FromDevice{{0x81}}, DeviceLost{}, FromDevice{{0x40}}},
     {"Receive [0x81]"},
     {},
     {}},

    // A command is taken against what was handed over first.
    {"AcceptAfterTheBillCameBackSendsNothing",
     {FromDevice{{0x81, 0x40}}, Operator{Command::Accept, {0x11, 0x81, 0x4F}}},
     {"Receive [0x81][0x00]", "Receive [0x11]", "Receive [0x81][0x0F]", "Send      [0x0F]"},
     {{0x0F}},
     {.EscrowActive = 1, .DecisionPending = 1, .BillValue = 100}},
    {"AcceptAfterTheBillWasCreditedSendsNothing",
     {FromDevice{{0x81, 0x40}}, Operator{Command::Accept, {0x10}}},
     {"Receive [0x81][0x00]", "Receive [0x10]"},
     {},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 100,
      .CreditCount = 1,
      .Total = 100,
      .Count = 1}},

    // A line that holds off: one bound per unit, one write per batch, decisions stay open.
    {"AllAnswersOfABatchGoOutInOneWrite",
     {FromDevice{{0x80, 0x81, 0x45, 0x2F, 0x8F}}},
     {"Receive [0x80]", "Send      [0x02]", "Receive [0x81][0x05]", "Send      [0x0F]",
      "Receive [0x2F]", "Receive [0x8F]", "Send      [0x02]"},
     {{0x02, 0x0F, 0x02}},
     {.Toggle = TToggleState::Enable}},
    {"ThreeHundredPowerUpsCostOneWrite",
     {LineHeld, FromDevice{Repeat(0x80, 300)}},
     Repeat(Lines{"Receive [0x80]", "Send      [0x02]"}, 300),
     {Repeat(0x02, 300)},
     {.Linked = false, .Toggle = TToggleState::Enable}},
    {"FailedAcceptLeavesTheDecisionOpen",
     {FromDevice{{0x81, 0x40}}, LineHeld, Accept, LineFree, Accept},
     {"Receive [0x81][0x00]", "Send      [0x02]", "Send      [0x02]"},
     {{0x02}, {0x02}},
     {.BillValue = 100, .Buttons = true, .Escrow = 100, .Linked = false}},
    {"FailedRejectLeavesTheDecisionOpen",
     {FromDevice{{0x81, 0x40}}, LineHeld, Reject},
     {"Receive [0x81][0x00]", "Send      [0x0F]"},
     {{0x0F}},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 100,
      .Buttons = true,
      .Escrow = 100,
      .Linked = false}},
    {"FailedResetLeavesTheEscrowAsItWas",
     {FromDevice{{0x81, 0x40}}, LineHeld, Reset},
     {"Receive [0x81][0x00]", "Send      [0x30]"},
     {{0x30}},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 100,
      .Buttons = true,
      .Escrow = 100,
      .Linked = false}},
    {"ACommandAfterAHeldHandOverTriesNoSecondWrite",
     {FromDevice{{0x81, 0x40}}, LineHeld, Operator{Command::Toggle, {0x80}}},
     {"Receive [0x81][0x00]", "Receive [0x80]", "Send      [0x02]", "Send [0x5E]"},
     {{0x02}},
     {.BillValue = 100, .Linked = false}},
    {"TheNextBatchTriesAgain",
     {LineHeld, FromDevice{{0x80}}, FromDevice{{0x8F}}, LineFree, FromDevice{{0x2F}}},
     {"Receive [0x80]", "Send      [0x02]", "Receive [0x8F]", "Send      [0x02]", "Receive [0x2F]"},
     {{0x02}, {0x02}},
     {.Toggle = TToggleState::Enable}},

    // A held escrow report waits for its type byte for 750 ms.
    {"HeldReportTakesTheNextBatchsFirstByte",
     {FromDevice{{0x2F, 0x81}}, Wait{749ms}, FromDevice{{0x41}}},
     {"Receive [0x2F]", "Receive [0x81][0x01]"},
     {},
     {.EscrowActive = 1, .DecisionPending = 1, .BillValue = 200, .Buttons = true, .Escrow = 200}},
    {"HeldReportExpiresOnAQuietLine",
     {FromDevice{{0x81}}, Wait{750ms}},
     {"Receive [0x81]"},
     {},
     {}},
    {"ExpiredReportLeavesTheLateByteToItself",
     {FromDevice{{0x81}}, Wait{200ms}, Wait{600ms}, FromDevice{{0x80}}},
     {"Receive [0x81]", "Receive [0x80]", "Send      [0x02]"},
     {{0x02}},
     {.Toggle = TToggleState::Enable}},
};

// GoogleTest builds a new fixture for each case, so no state of the conversation, the switches or
// the clock passes from one to the next.
class ConversationRulesTest : public testing::TestWithParam<Case> {
protected:
    void Run(const Step& S) {
        // The generic lambda lets overload resolution pick the Take for the step's type; a new
        // kind of step without a matching Take does not compile.
        std::visit([this](const auto& Each) { Take(Each); }, S);
    }
    void Take(const FromDevice& D) { Rig.Receive(D.Sent); }
    void Take(const Wait& W) { Rig.After(W.Time); }
    void Take(const LineTakesBytes& L) { Rig.Output.LineTakesBytes = L.Takes; }
    void Take(const DeviceLost&) { Rig.Talk.DeviceLost(); }
    void Take(const Prepare& P) { P.Change(Rig.Switches); }
    void Take(const Operator& O) {
        // One unit spans the handed-over batch and the command, so a write refused for the batch
        // also keeps the command from writing: with the line held, {0x80} and then Toggle try
        // {0x02} alone, though 0x5E is logged.
        Rig.Talk.BeginUnit();
        if (!O.HandedOverFirst.empty())
            Rig.Talk.Received(O.HandedOverFirst.data(), static_cast<int>(O.HandedOverFirst.size()),
                              Rig.Now);
        // The batch has been handled by now, so the command meets its outcome: after {0x10}
        // credited the bill, Accept finds nothing to decide and sends nothing.
        switch (O.Clicked) {
        case Command::Accept:
            return Rig.Talk.Accept();
        case Command::Reject:
            return Rig.Talk.Reject();
        case Command::Reset:
            return Rig.Talk.Reset();
        case Command::Toggle:
            return Rig.Talk.Toggle();
        }
    }

    ConversationRig Rig;
};

TEST_P(ConversationRulesTest, EndsAsExpected) {
    const Case& c = GetParam();
    // Nothing is checked between steps; the log, the writes and the notes keep the whole history,
    // the state and the view only the end.
    for (const Step& step : c.Steps)
        Run(step);
    // An answer is logged even when its write is refused: FailedRejectLeavesTheDecisionOpen
    // expects Send 0x0F in the log with the line held.
    EXPECT_EQ(Rig.Output.Logged, c.Log);
    // Compared write by write, not as one run of bytes: the batch 0x80, 0x81, 0x45, 0x2F, 0x8F
    // must give the single write {0x02, 0x0F, 0x02}.
    EXPECT_EQ(Rig.Output.Writes, c.Writes);
    EXPECT_EQ(Rig.Output.Notes, c.Notes);
    const TConversation& t = Rig.Talk;
    const TConversationView v = t.View();
    EXPECT_EQ(t.EscrowActive, c.State.EscrowActive);
    EXPECT_EQ(t.DecisionPending, c.State.DecisionPending);
    EXPECT_EQ(t.BillValue, c.State.BillValue);
    EXPECT_EQ(t.CreditCount, c.State.CreditCount);
    EXPECT_EQ(t.CreditTotal, c.State.Total);
    EXPECT_EQ(v.TotalShown, c.State.Total);
    EXPECT_EQ(v.DecisionButtons, c.State.Buttons);
    EXPECT_EQ(v.CountShown, c.State.Count);
    EXPECT_EQ(v.EscrowShown, c.State.Escrow);
    EXPECT_EQ(v.Linked, c.State.Linked);
    EXPECT_EQ(v.Toggle, c.State.Toggle);
}

INSTANTIATE_TEST_SUITE_P(Conversations, ConversationRulesTest, testing::ValuesIn(Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ConversationDeadlineTest, IsTheHeldReportsExpiryAndOnlyWhileOneIsHeld) {
    ConversationRig rig;
    EXPECT_EQ(rig.Talk.NextDeadline(), std::nullopt);
    rig.Receive({0x81});
    // Stops here on failure, because the waits below rest on this bound being 750 ms from the
    // moment the report came.
    ASSERT_EQ(rig.Talk.NextDeadline(), rig.Now + TConversation::TypeByteBound);
    rig.After(749ms);
    EXPECT_TRUE(rig.Output.Logged.empty()) << "not yet expired";
    // Reaches 749 + 1 = 750 ms: the report expires at the bound itself, not past it, and its line
    // is logged only now, without a type byte.
    rig.After(1ms);
    EXPECT_EQ(rig.Output.Logged, Lines{"Receive [0x81]"});
    EXPECT_EQ(rig.Talk.NextDeadline(), std::nullopt);
}

TEST(ConversationRefusalTest, EnabledBillWhoseCaptionIsNoNumberIsToldAndTheBatchGoesOn) {
    ConversationRig rig;
    // Type byte 0x41 gives bill type 2, at index 1, which is enabled; the space keeps its caption
    // from being a number.
    rig.Switches.Captions[1] = "2 00";
    rig.Receive({0x81, 0x41, 0x80});
    // For an enabled bill the bad caption comes as a refusal; in the case above with the disabled
    // bill type 6 it came as a note when credited.
    EXPECT_EQ(rig.Output.Refusals, Lines{"'2 00' is not a valid integer value"});
    EXPECT_EQ(rig.Output.Logged,
              (Lines{"Receive [0x81][0x01]", "Receive [0x80]", "Send      [0x02]"}));
    EXPECT_EQ(rig.Talk.DecisionPending, 0) << "nothing is decided for that bill";
    EXPECT_EQ(rig.Output.Sent, Bytes{0x02});
}

// Every received code but the escrow report logs its line first, or none at all, as the wire
// codes' one rule says: the journal's log rebuild goes by the same rule.
TEST(ConversationLogTest, LogsAReceivedCodeExactlyWhenTheWireCodesSaySo) {
    // An int counter, since a std::uint8_t would wrap from 255 to 0 and never end the loop.
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        if (byte == WireCode::Escrow)
            continue;
        ConversationRig rig;
        rig.Receive({byte});
        const Lines expected = HasLogLine(byte) ? Lines{ReceiveLine(byte).Text()} : Lines{};
        // Takes the first line if there is one, as an answer may follow it: 0x80 logs its own line
        // and then Send 0x02. A code that should log nothing still fails if any line appears.
        const std::size_t received = std::min(rig.Output.Logged.size(), std::size_t{1});
        EXPECT_EQ(Lines(rig.Output.Logged.begin(), rig.Output.Logged.begin() + received), expected)
            << "code " << code;
    }
}

// Which credits the record marks as of no open bill: the bill last reported is credited all the
// same, 0 when a power-up or the device's loss came since.
struct OpenBillRow {
    const char* Name;
    std::vector<Bytes> Batches; // an empty one: the device is lost
    // As RecordingRecord::Credit writes them: in "credit at 2 1 type 6 value 600 total 600" the
    // credit code is at index 2 of its batch and is the first one counted.
    Lines Credits;
};

std::ostream& operator<<(std::ostream& Out, const OpenBillRow& R) {
    return Out << R.Name;
}

// Worth and mark are separate: a second credit after one report still adds 100, for a total of
// 200, but has no open bill, while after a power-up type and value are both 0.
const OpenBillRow OpenBillRows[] = {
    {"AfterItsReport", {{0x81, 0x40}, {0x10}}, {"credit at 0 1 type 1 value 100 total 100"}},
    {"OfABillRejectedButStacked",
     {{0x81, 0x45, 0x10}},
     {"credit at 2 1 type 6 value 600 total 600"}},
    {"AfterAStatusThatEndsTheEscrow",
     {{0x81, 0x40}, {0x20}, {0x10}},
     {"credit at 0 1 type 1 value 100 total 100"}},
    {"SecondAfterOneReport",
     {{0x81, 0x40, 0x10, 0x10}},
     {"credit at 2 1 type 1 value 100 total 100",
      "credit at 3 2 type 1 value 100 total 200 no open bill"}},
    {"AfterTheBillCameBack",
     {{0x81, 0x40}, {0x11, 0x10}},
     {"credit at 1 1 type 1 value 100 total 100 no open bill"}},
    {"BeforeAnyReport", {{0x10}}, {"credit at 0 1 type 0 value 0 total 0 no open bill"}},
    {"AfterAPowerUp",
     {{0x81, 0x40}, {0x80, 0x10}},
     {"credit at 1 1 type 0 value 0 total 0 no open bill"}},
    {"AfterTheDeviceWasLost",
     {{0x81, 0x40}, {}, {0x10}},
     {"credit at 0 1 type 0 value 0 total 0 no open bill"}},
    {"OfTheNextReportAfterAPowerUp",
     {{0x81, 0x40}, {0x8F}, {0x81, 0x41, 0x10}},
     {"credit at 2 1 type 2 value 200 total 200"}},
};

class ConversationOpenBillTest : public testing::TestWithParam<OpenBillRow> {};

TEST_P(ConversationOpenBillTest, IsMarkedOnTheCredit) {
    ConversationRig rig;
    RecordingRecord record;
    rig.Talk.SetRecord(&record);
    for (const Bytes& batch : GetParam().Batches)
        if (batch.empty())
            rig.Talk.DeviceLost();
        else
            rig.Receive(batch);
    Lines credits;
    for (const std::string& event : record.Events)
        if (event.starts_with("credit"))
            credits.push_back(event);
    EXPECT_EQ(credits, GetParam().Credits);
}

INSTANTIATE_TEST_SUITE_P(Credits, ConversationOpenBillTest, testing::ValuesIn(OpenBillRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace

namespace {

TEST(ConversationRecordTest, TellsEveryEventInTheOrderItHappens) {
    ConversationRig rig;
    RecordingRecord record;
    rig.Talk.SetRecord(&record);
    // Has the enabled type 2 accepted at once, so that a decision is recorded without an operator.
    rig.Switches.NoEscrow = true;
    rig.Receive({0x80, 0x2F, 0x81}); // the 0x81 waits for its type byte
    // Within the 750 ms bound, so the held report is still open when its type byte comes.
    rig.After(100ms);
    // 0x41 ends the report begun in the last batch, hence position -1; the next report counts from
    // its 0x81 at index 2, not from its type byte. The answers go out together after the whole
    // batch, so both sends follow the credit.
    rig.Receive({0x41, 0x10, 0x81, 0x45});
    rig.Output.LineTakesBytes = false;
    // Reset is a unit of its own, so it tries its write; the refusal is recorded as the lost link
    // before the send itself.
    rig.Talk.BeginUnit();
    rig.Talk.Reset();
    // Receiving brings the link back though the line still takes no bytes.
    rig.Receive({0x81});
    rig.After(750ms);
    EXPECT_EQ(record.Events, (Lines{
                                 "batch 80 2F 81",
                                 "link back",
                                 "sent 02 answer at 0 out",
                                 "handled",
                                 "batch 41 10 81 45",
                                 "decision 2 accepted at -1",
                                 "credit at 1 1 type 2 value 200 total 200",
                                 "decision 6 rejected at 2",
                                 "sent 02 answer at -1 out",
                                 "sent 0F answer at 2 out",
                                 "handled",
                                 "link lost",
                                 "sent 30 reset held",
                                 "batch 81",
                                 "link back",
                                 "handled",
                                 "expired",
                             }));
}

} // namespace
