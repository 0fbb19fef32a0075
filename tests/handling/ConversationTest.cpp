// Conversations with the console: what the acceptor sends and what the operator clicks, in order,
// against the log, the bytes on the wire, the transaction state and the controls afterwards.
#include "ConsoleRig.h"
#include "EventWait.h"

#include "TransactionState.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <ostream>
#include <variant>

using namespace std::chrono_literals;

namespace {

using Button = TControl* TForm1::*;

// Play hands all of Sent to Device in one call, so two of these steps in a row deliver two
// batches. That is how a row separates an 0x81 from its type byte.
struct FromDevice {
    Bytes Sent;
};
// Exactly one of the two pointers is set. Two fields are needed because a pointer to a TBitBtn*
// member does not convert to a pointer to a TButton* or TControl* member.
struct OperatorClicks {
    TBitBtn* TForm1::*Button = nullptr;
    // Play uses it whenever Button is null, without checking it, so it must be set then.
    TButton* TForm1::*PlainButton = nullptr;
};
struct Prepare {
    // Runs when the step is played. The table is built before any test body runs, so a row must
    // reach Form1 through this function and not directly.
    std::function<void()> Change; // the operator's switches and settings before the next step
};
struct Pause {
    // Over 50 ms, so that the batch ends, but well under the 750 ms for which an 0x81 waits for
    // its type byte, if the two are still to be joined.
    std::chrono::milliseconds Time; // the device sends nothing this long before its next bytes
};
// The device sends nothing until the console stops waiting for a held escrow report's type byte.
struct HeldReportExpires {};
using Step = std::variant<FromDevice, OperatorClicks, Prepare, Pause, HeldReportExpires>;

OperatorClicks ClickBit(TBitBtn* TForm1::*B) {
    return OperatorClicks{B, nullptr};
}
// The clicks, NoEscrow and BillTwoHeld must stay above the table: its initializer copies them, and
// objects in one source file are initialized in the order of their definitions.
const OperatorClicks Accept = ClickBit(&TForm1::BitBtn6);
const OperatorClicks Reject = ClickBit(&TForm1::BitBtn7);
const OperatorClicks ClearCredit = ClickBit(&TForm1::BitBtn8);
const OperatorClicks Toggle = ClickBit(&TForm1::BitBtn5);
const OperatorClicks Reset{nullptr, &TForm1::Button1};

// The defaults are the state after start-up, so a row names only what differs, and {} means
// nothing has changed by the end. Designated initializers must follow the order of these fields.
struct After {
    int EscrowActive = 0;
    int DecisionPending = 0;
    int BillValue = 0;
    // Counted apart from the panel: Clear Credit leaves it at 1 while Count goes to 0.
    int CreditCount = 0;
    // One value for both Accept and Reject, which a row expects to be enabled or disabled
    // together.
    bool ButtonsEnabled = false;
    int Count = 0, Escrow = 0, Total = 0; // the three panels
    // Three captions occur in the rows: this one from the start, "Enable" after a power-up report,
    // and "Enable BA" when the toggle has since been clicked twice.
    const char* Toggle = "Disable BA";
};

// One row: Steps are played in order, and the other fields are compared once, after the last step.
// A state passed through on the way is seen only through the log and the wire.
struct Conversation {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* Name;
    std::vector<Step> Steps;
    // The whole log, compared to the letter, spacing included: the toggle's lines have one space
    // after "Send", the other sends several.
    Lines Log;
    Bytes Wire;
    After State;
};

// googletest prints a row with this when a test fails; without it the report would show the
// object's raw bytes.
std::ostream& operator<<(std::ostream& Out, const Conversation& C) {
    return Out << C.Name;
}

// The parentheses matter: braces would be read as a list of two elements instead of a count and a
// value.
Bytes Repeat(std::uint8_t Code, int Times) {
    return Bytes(static_cast<std::size_t>(Times), Code);
}
Lines Repeat(const std::string& Line, int Times) {
    return Lines(static_cast<std::size_t>(Times), Line);
}

// A is a copy, so it can be extended and returned. T is deduced from both sides, which is why the
// rows write Lines{...} and Bytes{...} in full: a bare brace list would not deduce. Example:
// Repeat(0x00, 4998) + Bytes{0x81, 0x41} gives 5000 bytes, with the 0x81 as the 4999th.
template <class T> std::vector<T> operator+(std::vector<T> A, const std::vector<T>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Must come before the report in a row. An enabled bill is then answered with 0x02 without a
// click, and DecisionPending stays 0.
const auto NoEscrow = Prepare{[] { Form1->RadioGroup1->SetItemIndex(1); }};
// What type byte 0x41 leaves: its low four bits are 1, logged as [0x01], which means bill type 2,
// worth 200. The rows that use it differ only in how that byte arrives, so they must all end
// alike.
const After BillTwoHeld = {.EscrowActive = 1,
                           .DecisionPending = 1,
                           .BillValue = 200,
                           .ButtonsEnabled = true,
                           .Escrow = 200};

// Bill types 1 and 2 are enabled at start; their values are 100 and 200.
const Conversation Conversations[] = {
    {"DisabledTypeIsRejected",
     {FromDevice{{0x81, 0x43}}},
     {"Receive [0x81][0x03]", "Send      [0x0F]"},
     {0x0F},
     {.EscrowActive = 1}},
    {"TypeByteIsAlsoACode",
     {FromDevice{{0x81, 0x10}}},
     {"Receive [0x81][0x00]", "Receive [0x10]"},
     {},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 100,
      .CreditCount = 1,
      .Count = 1,
      .Total = 100}},
    {"EscrowReportAfterEscrowReport",
     {FromDevice{{0x81, 0x81, 0x41}}},
     {"Receive [0x81][0x01]", "Receive [0x81][0x01]"},
     {},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 200,
      .ButtonsEnabled = true,
      .Escrow = 200}},
    {"HeldBillCreditedAfterAnIgnoredByte",
     {FromDevice{{0x81, 0x01, 0x10}}},
     {"Receive [0x81][0x01]", "Receive [0x10]"},
     {},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 200,
      .CreditCount = 1,
      .Count = 1,
      .Total = 200}},
    {"BytesThatAreNoCodes", {FromDevice{{0x00, 0x12, 0x2A, 0x7F, 0xFF}}}, {}, {}, {}},
    {"EscrowEndingWithoutEscrow", {FromDevice{{0x20}}}, {"Receive [0x20]"}, {}, {}},
    {"EscrowEndingClosesTheEscrow",
     {FromDevice{{0x81, 0x40}}, FromDevice{{0x29}}},
     {"Receive [0x81][0x00]", "Receive [0x29]"},
     {},
     {.DecisionPending = 1, .BillValue = 100}},
    {"PowerUpReportsAreAnswered",
     {FromDevice{{0x80, 0x8F}}},
     {"Receive [0x80]", "Send      [0x02]", "Receive [0x8F]", "Send      [0x02]"},
     {0x02, 0x02},
     {.Toggle = "Enable"}},
    {"NoEscrowTakesTheBillAtOnce",
     {NoEscrow, FromDevice{{0x81, 0x40}}},
     {"Receive [0x81][0x00]", "Send      [0x02]"},
     {0x02},
     {.EscrowActive = 1, .BillValue = 100, .Escrow = 100}},
    {"NoSelectedItemCountsAsEscrow",
     {Prepare{[] { Form1->RadioGroup1->SetItemIndex(-1); }}, FromDevice{{0x81, 0x40}}},
     {"Receive [0x81][0x00]"},
     {},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 100,
      .ButtonsEnabled = true,
      .Escrow = 100}},
    {"DisabledTypeIsRejectedUnderNoEscrow",
     {NoEscrow, FromDevice{{0x81, 0x45}}},
     {"Receive [0x81][0x05]", "Send      [0x0F]"},
     {0x0F},
     {.EscrowActive = 1}},
    {"SwitchIsReadWhenTheReportArrives",
     {Prepare{[] { Form1->CheckBox4->SetChecked(true); }}, FromDevice{{0x81, 0x43}}},
     {"Receive [0x81][0x03]"},
     {},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 1000,
      .ButtonsEnabled = true,
      .Escrow = 1000}},
    {"AcceptThenRejectOnOneBill",
     {FromDevice{{0x81, 0x40}}, Accept, Reject},
     {"Receive [0x81][0x00]", "Send      [0x02]"},
     {0x02},
     {.BillValue = 100, .ButtonsEnabled = true, .Escrow = 100}},
    {"RejectKeepsTheEscrowOpen",
     {FromDevice{{0x81, 0x41}}, Reject, FromDevice{{0x11}}},
     {"Receive [0x81][0x01]", "Send      [0x0F]", "Receive [0x11]"},
     {0x0F},
     {.EscrowActive = 1, .BillValue = 200}},
    {"ResetThenAccept",
     {FromDevice{{0x81, 0x40}}, Reset, Accept},
     {"Receive [0x81][0x00]", "Send      [0x30]"},
     {0x30},
     {.EscrowActive = 1, .BillValue = 100, .ButtonsEnabled = true}},
    {"ResetWithNoBill", {Reset}, {"Send      [0x30]"}, {0x30}, {}},
    {"AcceptedBillIsCredited",
     {FromDevice{{0x81, 0x41}}, Accept, FromDevice{{0x10}}},
     {"Receive [0x81][0x01]", "Send      [0x02]", "Receive [0x10]"},
     {0x02},
     {.BillValue = 200, .CreditCount = 1, .Count = 1, .Total = 200}},
    {"ToggleFromTheStart", {Toggle, Toggle}, {"Send [0x3E]", "Send [0x5E]"}, {0x3E, 0x5E}, {}},
    {"ToggleAfterAPowerUpReport",
     {FromDevice{{0x80}}, Toggle, Toggle},
     {"Receive [0x80]", "Send      [0x02]", "Send [0x5E]", "Send [0x3E]"},
     {0x02, 0x5E, 0x3E},
     {.Toggle = "Enable BA"}},
    {"ClearCreditBetweenCredits",
     {FromDevice{{0x81, 0x40}}, FromDevice{Repeat(0x10, 5)}, ClearCredit, FromDevice{{0x10}}},
     Lines{"Receive [0x81][0x00]"} + Repeat("Receive [0x10]", 6),
     {},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 100,
      .CreditCount = 6,
      .Count = 6,
      .Total = 600}},
    {"ClearCreditTouchesOnlyTheCount",
     {FromDevice{{0x81, 0x40, 0x10}}, ClearCredit},
     {"Receive [0x81][0x00]", "Receive [0x10]"},
     {},
     {.EscrowActive = 1, .DecisionPending = 1, .BillValue = 100, .CreditCount = 1, .Total = 100}},
    {"AThousandthCredit",
     {FromDevice{Repeat(0x10, 1000)}},
     Repeat("Receive [0x10]", 1000),
     {},
     {.CreditCount = 1000}},
    {"CreditBeforeAnyEscrow",
     {FromDevice{{0x10}}},
     {"Receive [0x10]"},
     {},
     {.CreditCount = 1, .Count = 1}},
    {"CreditTotalPastEightDigits",
     {Prepare{[] {
          // The first credit fills the panel's eight digits. The second makes 199999998, of which
          // the low eight digits, 99999998, are the row's Total.
          Form1->CheckBox1->SetCaption("99999999");
          Form1->RadioGroup1->SetItemIndex(1);
      }},
      FromDevice{{0x81, 0x40, 0x10}}, FromDevice{{0x81, 0x40, 0x10}}},
     {"Receive [0x81][0x00]", "Send      [0x02]", "Receive [0x10]", "Receive [0x81][0x00]",
      "Send      [0x02]", "Receive [0x10]"},
     {0x02, 0x02},
     {.EscrowActive = 1, .BillValue = 99999999, .CreditCount = 2, .Count = 2, .Total = 99999998}},
    {"EscrowReportSplitAcrossTwoBatches",
     {FromDevice{{0x2F, 0x81}}, FromDevice{{0x41, 0x10}}},
     {"Receive [0x2F]", "Receive [0x81][0x01]", "Receive [0x10]"},
     {},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 200,
      .CreditCount = 1,
      .Count = 1,
      .Total = 200}},
    // An 0x81 whose type byte does not follow soon decides no bill; a late byte is a code of its
    // own.
    {"EscrowReportWithoutItsTypeByteExpires",
     {FromDevice{{0x2F, 0x81}}, HeldReportExpires{}, FromDevice{{0x80}}},
     {"Receive [0x2F]", "Receive [0x81]", "Receive [0x80]", "Send      [0x02]"},
     {0x02},
     {.Toggle = "Enable"}},
    {"EscrowReportWithoutItsTypeByteExpiresUnderNoEscrow",
     {NoEscrow, FromDevice{{0x2F, 0x81}}, HeldReportExpires{}, FromDevice{{0x80}}},
     {"Receive [0x2F]", "Receive [0x81]", "Receive [0x80]", "Send      [0x02]"},
     {0x02},
     {.Toggle = "Enable"}},
    {"TypeByteAFewHundredMillisecondsLater",
     {FromDevice{{0x81}}, Pause{std::chrono::milliseconds(100)}, FromDevice{{0x41}}},
     {"Receive [0x81][0x01]"},
     {},
     BillTwoHeld},
    {"EscrowReportEndingAFullBatch",
     {FromDevice{Repeat(0x00, 4998) + Bytes{0x81, 0x41}}},
     {"Receive [0x81][0x01]"},
     {},
     BillTwoHeld},
    {"ABadBillValueLosesNoLaterCode",
     {Prepare{[] {
          Form1->CheckBox3->SetCaption("abc");
          // Type 3 is off at start, and a bill of a type that is off is answered with 0x0F.
          // Switched on, the report takes the path of an enabled type, and the wire shows only the
          // answer to the 0x80.
          Form1->CheckBox3->SetChecked(true);
      }},
      FromDevice{{0x81, 0x42, 0x2F, 0x80}}},
     {"Receive [0x81][0x02]", "Receive [0x2F]", "Receive [0x80]", "Send      [0x02]"},
     {0x02},
     {.Toggle = "Enable"}},
};

class ConversationTest : public ConsoleRig, public testing::WithParamInterface<Conversation> {
protected:
    // Tries each kind of step in turn. The last branch takes whatever is left for a Prepare, and
    // std::get throws if it is not one, so a new kind of step needs its own branch above it. An
    // expiry is awaited by watching HeldReportSince, not by a fixed sleep, so the next bytes
    // cannot arrive while the 0x81 is still held.
    void Play(const Step& S) {
        if (auto* device = std::get_if<FromDevice>(&S))
            Device(device->Sent);
        else if (auto* click = std::get_if<OperatorClicks>(&S))
            Click(click->Button ? static_cast<TControl*>(Form1->*(click->Button))
                                : static_cast<TControl*>(Form1->*(click->PlainButton)));
        else if (auto* pause = std::get_if<Pause>(&S))
            Serve(pause->Time); // paced on purpose: after a gap of 50 ms a batch ends
        else if (std::holds_alternative<HeldReportExpires>(S))
            ASSERT_TRUE(ServeUntil([] { return !Talk().HeldReportSince; }, 10s))
                << "the held escrow report did not expire";
        else
            std::get<Prepare>(S).Change();
    }
};

} // namespace

TEST_P(ConversationTest, EndsInTheExpectedLogWireAndState) {
    const Conversation& c = GetParam();
    for (const Step& step : c.Steps)
        Play(step);
    // EXPECT rather than ASSERT from here on, so that one run shows every difference of a row.
    EXPECT_EQ(Log(), c.Log);
    EXPECT_EQ(Wire(), c.Wire);
    const After& a = c.State;
    EXPECT_EQ(Talk().EscrowActive, a.EscrowActive);
    EXPECT_EQ(Talk().DecisionPending, a.DecisionPending);
    EXPECT_EQ(Talk().BillValue, a.BillValue);
    // The state and the panels are checked separately because they may differ: after 1000 credits
    // CreditCount is 1000, while the three-digit count panel reads 0.
    EXPECT_EQ(Talk().CreditCount, a.CreditCount);
    EXPECT_EQ(Form1->BitBtn6->Enabled(), a.ButtonsEnabled);
    EXPECT_EQ(Form1->BitBtn7->Enabled(), a.ButtonsEnabled);
    EXPECT_EQ(Form1->DigitsPanel1->Value(), a.Count);
    EXPECT_EQ(Form1->DigitsPanel2->Value(), a.Escrow);
    EXPECT_EQ(Form1->DigitsPanel3->Value(), a.Total);
    EXPECT_EQ(Form1->BitBtn5->Caption(), a.Toggle);
    // Derived from the steps instead of being a field of the row: any byte from the device shows
    // the link, even one that is no code, while clicks alone leave "No Link". This holds as long
    // as no row ends with the link lost.
    const bool linked = std::any_of(c.Steps.begin(), c.Steps.end(), [](const Step& s) {
        return std::holds_alternative<FromDevice>(s);
    });
    EXPECT_EQ(Form1->Label2->Caption(), linked ? "Linking Now" : "No Link");
    EXPECT_EQ(Form1->Label2->Color(), linked ? clGreen : clRed);
}

INSTANTIATE_TEST_SUITE_P(Rows, ConversationTest, testing::ValuesIn(Conversations),
                         [](const testing::TestParamInfo<Conversation>& Info) {
                             // Without this the rows would be named by their index, and a row
                             // added in the middle would rename those after it.
                             return std::string(Info.param.Name);
                         });

// The table's rows do not look at message boxes; these tests do.
class BadBillValueTest : public ConsoleRig {};

TEST_F(BadBillValueTest, IsShownInTheStopBoxAndLaterBatchesAreStillHandled) {
    Form1->CheckBox3->SetCaption("abc");
    Form1->CheckBox3->SetChecked(true);
    // The 0x10 follows the bad report in the same batch, so its log line shows that the failed
    // conversion did not drop the rest of the batch.
    Device({0x81, 0x42, 0x10});
    Device({0x81, 0x40});
    // ASSERT, because the next lines index the first box.
    ASSERT_EQ(Boxes->Boxes().size(), 1u);
    EXPECT_EQ(Boxes->Boxes()[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(Boxes->Boxes()[0].Text, "'abc' is not a valid integer value.");
    // There is no "Send" line: the bill with the bad value is neither accepted nor rejected.
    EXPECT_EQ(Log(), (Lines{"Receive [0x81][0x02]", "Receive [0x10]", "Receive [0x81][0x00]"}));
    EXPECT_EQ(Talk().BillValue, 100);
    EXPECT_EQ(Talk().DecisionPending, 1);
}

// 200 bills of a type whose caption is no number, in one burst: one box for their one text. While
// it is open, the console goes on handling the burst and answers a power-up report.
TEST_F(BadBillValueTest, ABurstShowsOneBoxWhileTheDeviceIsStillAnswered) {
    constexpr std::size_t bills = 200;
    bool answeredWhileOpen = false;
    // Takes the place of the rig's recorder. The callback runs while the box is open, so whatever
    // it serves is handled behind that box.
    Boxes = std::make_unique<MessageBoxRecorder>([&](const RecordedBox&) {
        // Once the answer has been seen, a further box sends no second 0x80. The log then stays at
        // bills + 2 lines, and the count of boxes alone tells of the extra one.
        if (answeredWhileOpen)
            return;
        Acceptor.Write({0x80});
        // 202 lines are 200 bills, "Receive [0x80]" and its "Send". The wire is read only once
        // they are there, and must hold the single 0x02: no bill was answered.
        answeredWhileOpen =
            ServeUntil([&] { return Log().size() >= bills + 2; }, 10s) && Wire() == Bytes{0x02};
    });
    // Set before the burst, since the switches are read when a report arrives.
    Form1->CheckBox3->SetCaption("abc");
    Form1->CheckBox3->SetChecked(true);
    Bytes burst;
    for (std::size_t i = 0; i < bills; ++i)
        burst.insert(burst.end(), {0x81, 0x42});
    Device(burst);

    EXPECT_TRUE(answeredWhileOpen) << "the 0x80 was answered while the box was open";
    ASSERT_EQ(Boxes->Boxes().size(), 1u);
    EXPECT_EQ(Boxes->Boxes()[0].Text, "'abc' is not a valid integer value.");
    const Lines log = Log();
    // Guards the call of back() below, which needs a log that is not empty.
    ASSERT_EQ(log.size(), bills + 2);
    EXPECT_EQ(static_cast<std::size_t>(std::count(log.begin(), log.end(), "Receive [0x81][0x02]")),
              bills);
    // The 0x80 was written after the burst, so its answer comes last, behind every bill.
    EXPECT_EQ(log.back(), "Send      [0x02]");
}

class KeyboardTest : public ConsoleRig {
protected:
    // Key presses follow the focus, and Qt has a focus widget only while one of its windows is
    // active. Activation may come later than the request, hence the wait. A failed ASSERT leaves
    // only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Activate() {
        Form1->Widget()->activateWindow();
        ASSERT_TRUE(ServeUntil([] { return QApplication::activeWindow() == Form1->Widget(); }, 10s))
            << "the window did not become active";
    }

    // The Space key, pressed and released, where the keyboard's keys go.
    void PressSpace() {
        // Asked anew at each press, because disabling a button can move the focus. With no focus
        // widget the key goes to the window itself.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : Form1->Widget(), Qt::Key_Space);
        ServeWaitingEvents();
    }
};

// Accept has the focus and Space answers the bill; the credit report disables Accept. A second
// Space must not press the button that Qt would have moved the focus to (Clear Credit).
TEST_F(KeyboardTest, ASecondSpaceAfterAcceptGreysOutPressesNothing) {
    ASSERT_NO_FATAL_FAILURE(Activate());
    Device({0x81, 0x40});
    // Only after the report: Accept is disabled until a bill waits, and Qt gives no focus to a
    // disabled widget.
    Form1->BitBtn6->Widget()->setFocus();
    PressSpace();
    EXPECT_EQ(Wire(), Bytes{0x02});
    Device({0x10});
    // If Accept were still enabled, the second Space would press it again, and the test would say
    // nothing about where the focus went.
    ASSERT_FALSE(Form1->BitBtn6->Enabled());
    PressSpace();

    EXPECT_EQ(Wire(), Bytes{0x02}) << "no second byte";
    // The check that would catch Clear Credit: that button sends no byte and logs no line, so a
    // stray press shows only as a count of 0.
    EXPECT_EQ(ShownDigits(Form1->DigitsPanel1), "  1") << "the count is kept";
    EXPECT_EQ(Log(), (Lines{"Receive [0x81][0x00]", "Send      [0x02]", "Receive [0x10]"}));
}
