// The console at work on Windows: batches handed to the real window as the receiver hands them,
// and the operator's clicks sent to its buttons' windows, against the log, the conversation's
// decisions and sends, the displays and the buttons' windows afterwards. Start-up runs without a
// port; the window then writes to COM1, which the harness links to a pseudo-terminal that takes
// the bytes, so every send goes out as it does to a device.
#include "ConsoleStart.h"
#include "WinApi.h"
#include "WinText.h"
#include "WinWindow.h"
#include "WindowPump.h"

#include "HandleReceived.h"
#include "Unit1.h"

#include "vcl/Classes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;
using TDecision = TConversationRecord::TDecision;

// What the conversation sent (and whether it went out) and how it decided each bill.
class TDecisions : public TConversationRecord {
public:
    Bytes WentOut;
    Bytes HeldOff;
    std::vector<TDecision> Decided;

private:
    void Batch(const std::uint8_t*, int) override {}
    void BatchHandled() override {}
    // Out picks the list, and the code is appended in call order. The order between a code that
    // went out and one held back is lost, which costs nothing here because the cases expect
    // HeldOff to stay empty.
    void Sent(std::uint8_t Code, TSendCause, int, bool Out) override {
        (Out ? WentOut : HeldOff).push_back(Code);
    }
    void HeldReportExpired() override {}
    void Decision(int, int, TDecision How) override { Decided.push_back(How); }
    void Credit(int, std::int32_t, int, std::int32_t, std::int64_t, bool) override {}
    void Link(bool) override {}
};

HWND HandleOf(const TControl* Control) {
    return Control->Widget()->Handle();
}

// Asks the window itself rather than the control, so a caption that never reached Windows is
// noticed. The buffer starts zeroed and holds 127 characters and the terminator, so a window
// without text gives an empty string and a longer text comes back cut.
String TextOf(HWND Window) {
    wchar_t text[128] = {};
    GetWindowTextW(Window, text, 128);
    return FromWide(text, wcslen(text));
}

// Copies the memo's lines into a vector, so that a whole log is compared in one expectation and
// printed when it differs.
Lines Log() {
    Lines lines;
    TStrings* log = Form1->Memo1->Lines();
    for (int i = 0; i < log->Count(); ++i)
        lines.push_back(log->Strings(i));
    return lines;
}

// The console's window with the values of the Linux suites' BILLVALUE.TXT as its switches'
// captions, shown, and writing to COM1.
class HandlingTest : public testing::Test {
protected:
    // The form has to exist before its captions, port and conversation can be touched, so start-up
    // comes first. The record is attached last: it sees only what the test's own steps cause, and
    // it is not attached when the port is missing, since GTEST_SKIP returns from here.
    void SetUp() override {
        StartConsoleWithoutPort();
        const char* const values[] = {"100",  "200",  "500",   "1000",
                                      "2000", "5000", "10000", "20000"};
        // Bill types count from 1 and the array from 0: type 2 gets values[1], "200". A report's
        // second byte is 0x40 plus that index, so 0x41 is logged as [0x01] and shows a bill value
        // of 200.
        for (int type = 1; type <= 8; ++type)
            BillTypeSwitch(*Form1, type)->SetCaption(values[type - 1]);
        Form1->Show();
        if (!OpenConsolePort("COM1", "9600,n,8,1"))
            GTEST_SKIP() << "COM1 does not open here; run-under-wine.sh links it";
        Form1->Conversation().State().SetRecord(&Record);
    }

    // Runs after a skipped SetUp too. The record is detached while Form1 still exists, because
    // EndConsole deletes the form and the conversation is reached through it.
    void TearDown() override {
        Form1->Conversation().State().SetRecord(nullptr);
        EndConsole();
    }

    // The operator's click, as Windows hands it to the button's window.
    static void Click(TControl* Button) { SendMessageW(HandleOf(Button), BM_CLICK, 0, 0); }

    // Looked up through Form1 on each call, so the reference is good only between SetUp and
    // TearDown.
    static TConversation& Talk() { return Form1->Conversation().State(); }

    // The Accept and Reject windows' enabling agrees with their controls'; returns the windows'.
    static bool DecisionButtonsEnabled() {
        // The control's property and the window's state are read separately, since either could
        // change without the other. A disagreement is reported by the expectations here, and the
        // caller compares the returned value with its own row.
        const bool accept = IsWindowEnabled(HandleOf(Form1->BitBtn6)) != FALSE;
        const bool reject = IsWindowEnabled(HandleOf(Form1->BitBtn7)) != FALSE;
        EXPECT_EQ(accept, reject);
        EXPECT_EQ(Form1->BitBtn6->Enabled(), accept);
        EXPECT_EQ(Form1->BitBtn7->Enabled(), reject);
        return accept;
    }

    // A member of the fixture, so each test starts with empty lists, and it outlives the form that
    // is deleted in TearDown.
    TDecisions Record;
};

// The steps of a conversation.
struct FromDevice {
    Bytes Batch;
};
struct Clicks {
    // A pointer to member, because the tables are built before any test has created Form1; Play
    // applies it to the form of the running test.
    TBitBtn* TForm1::*Button;
};
struct Prepare {
    // Called only when the step is played, so it may use Form1 although the form does not exist
    // yet when the table is built.
    std::function<void()> Change; // the operator's switches before the next step
};
using Step = std::variant<FromDevice, Clicks, Prepare>;

struct After {
    int EscrowActive = 0;
    int DecisionPending = 0;
    int BillValue = 0;
    int CreditCount = 0;
    // Kept apart from DecisionPending because the two can differ: after a held bill of 100 and
    // five credits the decision is still pending, yet the buttons are expected to be disabled.
    bool ButtonsEnabled = false;
    // Count can differ from CreditCount as well: after one credit of 100 and a click on
    // ClearCredit, the panel shows 0 while CreditCount stays 1 and Total stays 100.
    int Count = 0, Escrow = 0, Total = 0; // the three panels
    const char* Toggle = "Disable BA";
};

// One row: the steps played in order, then everything expected at the end. Nothing is checked
// between steps, so Log, Sent and Decided span the whole conversation. In
// CreditsAreCountedAndTotalled, Bytes(5, 0x10) is five bytes of 0x10, each crediting the held 100,
// hence a count of 5 and a total of 500.
struct Conversation {
    const char* Name;
    std::vector<Step> Steps;
    Lines Log;
    Bytes Sent;
    std::vector<TDecision> Decided;
    After State;
};

void PrintTo(const Conversation& C, std::ostream* Out) {
    *Out << C.Name;
}

const Prepare NoEscrow{[] { Form1->RadioGroup1->SetItemIndex(1); }};
const Clicks Accept{&TForm1::BitBtn6};
const Clicks ClearCredit{&TForm1::BitBtn8};
const Clicks ClearMemo{&TForm1::BitBtn1};

// Bill types 1 and 2 are switched on at start.
const Conversation Conversations[] = {
    {"PowerUpReportsAreAnswered",
     {FromDevice{{0x80, 0x8F}}},
     {"Receive [0x80]", "Send      [0x02]", "Receive [0x8F]", "Send      [0x02]"},
     {0x02, 0x02},
     {},
     {.Toggle = "Enable"}},
    {"ABillSwitchedOnIsHeldInEscrow",
     {FromDevice{{0x81, 0x41}}},
     {"Receive [0x81][0x01]"},
     {},
     {TDecision::Held},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 200,
      .ButtonsEnabled = true,
      .Escrow = 200}},
    {"ABillSwitchedOnIsAcceptedAtOnceWithoutEscrow",
     {NoEscrow, FromDevice{{0x81, 0x40}}},
     {"Receive [0x81][0x00]", "Send      [0x02]"},
     {0x02},
     {TDecision::Accepted},
     {.EscrowActive = 1, .BillValue = 100, .Escrow = 100}},
    {"ABillSwitchedOffIsRejectedInEscrow",
     {FromDevice{{0x81, 0x43}}},
     {"Receive [0x81][0x03]", "Send      [0x0F]"},
     {0x0F},
     {TDecision::Rejected},
     {.EscrowActive = 1}},
    {"ABillSwitchedOffIsRejectedWithoutEscrow",
     {NoEscrow, FromDevice{{0x81, 0x45}}},
     {"Receive [0x81][0x05]", "Send      [0x0F]"},
     {0x0F},
     {TDecision::Rejected},
     {.EscrowActive = 1}},
    {"TheSwitchIsReadWhenTheReportArrives",
     {Prepare{[] { SendMessageW(HandleOf(Form1->CheckBox4), BM_CLICK, 0, 0); }},
      FromDevice{{0x81, 0x43}}},
     {"Receive [0x81][0x03]"},
     {},
     {TDecision::Held},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 1000,
      .ButtonsEnabled = true,
      .Escrow = 1000}},
    {"TheOperatorAcceptsAndTheBillIsCredited",
     {FromDevice{{0x81, 0x41}}, Accept, FromDevice{{0x10}}},
     {"Receive [0x81][0x01]", "Send      [0x02]", "Receive [0x10]"},
     {0x02},
     {TDecision::Held, TDecision::OperatorAccepted},
     {.BillValue = 200, .CreditCount = 1, .Count = 1, .Total = 200}},
    {"CreditsAreCountedAndTotalled",
     {FromDevice{{0x81, 0x40}}, FromDevice{Bytes(5, 0x10)}},
     {"Receive [0x81][0x00]", "Receive [0x10]", "Receive [0x10]", "Receive [0x10]",
      "Receive [0x10]", "Receive [0x10]"},
     {},
     {TDecision::Held},
     {.EscrowActive = 1,
      .DecisionPending = 1,
      .BillValue = 100,
      .CreditCount = 5,
      .Count = 5,
      .Total = 500}},
    {"ClearCreditEmptiesOnlyTheCountDisplay",
     {FromDevice{{0x81, 0x40, 0x10}}, ClearCredit},
     {"Receive [0x81][0x00]", "Receive [0x10]"},
     {},
     {TDecision::Held},
     {.EscrowActive = 1, .DecisionPending = 1, .BillValue = 100, .CreditCount = 1, .Total = 100}},
    {"ClearMemoEmptiesTheLogAndKeepsTheState",
     {FromDevice{{0x80}}, ClearMemo},
     {},
     {0x02},
     {},
     {.Toggle = "Enable"}},
};

class ConversationTest : public HandlingTest, public testing::WithParamInterface<Conversation> {
protected:
    // Runs on the window's thread, and both the direct call and SendMessageW return only when the
    // handling is done, so the next step finds the effects of this one without pumping messages.
    void Play(const Step& S) {
        if (const auto* device = std::get_if<FromDevice>(&S))
            HandleReceived(device->Batch.data(), static_cast<int>(device->Batch.size()));
        else if (const auto* click = std::get_if<Clicks>(&S))
            Click(Form1->*(click->Button));
        else
            std::get<Prepare>(S).Change();
    }
};

TEST_P(ConversationTest, EndsInTheExpectedLogSendsAndWindow) {
    const Conversation& c = GetParam();
    for (const Step& step : c.Steps)
        Play(step);
    EXPECT_EQ(Log(), c.Log);
    EXPECT_EQ(Record.WentOut, c.Sent);
    // With COM1 open every send has to go out, so a code held back is a failure in every row.
    EXPECT_EQ(Record.HeldOff, Bytes{});
    EXPECT_EQ(Record.Decided, c.Decided);
    const After& a = c.State;
    EXPECT_EQ(Talk().EscrowActive, a.EscrowActive);
    EXPECT_EQ(Talk().DecisionPending, a.DecisionPending);
    EXPECT_EQ(Talk().BillValue, a.BillValue);
    EXPECT_EQ(Talk().CreditCount, a.CreditCount);
    EXPECT_EQ(DecisionButtonsEnabled(), a.ButtonsEnabled);
    EXPECT_EQ(Form1->DigitsPanel1->Value(), a.Count);
    EXPECT_EQ(Form1->DigitsPanel2->Value(), a.Escrow);
    EXPECT_EQ(Form1->DigitsPanel3->Value(), a.Total);
    EXPECT_EQ(TextOf(HandleOf(Form1->BitBtn5)), a.Toggle);
    // The same in all rows, since each hands over at least one batch.
    EXPECT_EQ(TextOf(HandleOf(Form1->Label2)), "Linking Now");
    EXPECT_EQ(Form1->Label2->Color(), clGreen);
}

INSTANTIATE_TEST_SUITE_P(Rows, ConversationTest, testing::ValuesIn(Conversations),
                         [](const testing::TestParamInfo<Conversation>& Info) {
                             // The name becomes part of the test's name, so a row's Name has to be
                             // unique and made of letters, digits and underscores.
                             return String(Info.param.Name);
                         });

// A thread of the test's own hands batches over as the receiver does, each by Synchronize, while
// the window's thread serves its messages. The buttons' windows get their final enabling once a
// hand-off is done.
struct Handed {
    const char* Name;
    std::vector<Bytes> Batches;
    Lines Log;
    Bytes Sent;
    bool ButtonsEnabled;
    int Count;
};

void PrintTo(const Handed& H, std::ostream* Out) {
    *Out << H.Name;
}

// Created suspended, so no batch is handed over before the test calls Start.
class TBatchSender : public TThread {
public:
    explicit TBatchSender(std::vector<Bytes> Batches)
        : TThread(true), FBatches(std::move(Batches)) {}
    // Atomic because this thread sets it while the window's thread polls it.
    std::atomic<bool> Done{false};
    std::atomic<int> Handled{0};

protected:
    void Execute() override {
        // Synchronize runs the lambda on the window's thread and waits for it, so capturing the
        // batch by reference is sound and the batches stay in order. When it returns false the
        // rest are dropped.
        for (const Bytes& batch : FBatches)
            if (Synchronize([&] {
                    HandleReceived(batch.data(), static_cast<int>(batch.size()));
                    ++Handled;
                }) == false)
                break;
        // Set after a break as well, so the test stops waiting at once and the shortfall shows in
        // Handled.
        Done = true;
    }

private:
    std::vector<Bytes> FBatches;
};

class HandOffTest : public HandlingTest, public testing::WithParamInterface<Handed> {};

TEST_P(HandOffTest, EachBatchIsHandledOnTheWindowsThread) {
    const Handed& h = GetParam();
    TBatchSender sender(h.Batches);
    sender.Start();
    // The window's thread has to serve messages here: a plain wait would block the thread that
    // Synchronize needs, and neither side would go on. Once Done is seen, no batch is still being
    // handled.
    ASSERT_TRUE(PumpUntil([&] { return sender.Done.load(); }));
    // Catches a hand-off that was refused, which ends the loop early and leaves Handled below the
    // number of batches.
    EXPECT_EQ(sender.Handled, static_cast<int>(h.Batches.size()));
    EXPECT_EQ(Log(), h.Log);
    EXPECT_EQ(Record.WentOut, h.Sent);
    EXPECT_EQ(DecisionButtonsEnabled(), h.ButtonsEnabled);
    EXPECT_EQ(Form1->DigitsPanel1->Value(), h.Count);
    EXPECT_EQ(TextOf(HandleOf(Form1->Label2)), "Linking Now");
}

INSTANTIATE_TEST_SUITE_P(
    Batches, HandOffTest,
    testing::Values(Handed{"AHeldBillEnablesTheDecisionButtons",
                           {{0x80}, {0x81, 0x41}},
                           {"Receive [0x80]", "Send      [0x02]", "Receive [0x81][0x01]"},
                           {0x02},
                           true,
                           0},
                    Handed{"ACreditInTheSameBatchLeavesThemDisabled",
                           {{0x81, 0x41, 0x10}},
                           {"Receive [0x81][0x01]", "Receive [0x10]"},
                           {},
                           false,
                           1},
                    Handed{"TheEscrowEndedInALaterBatchDisablesThemAgain",
                           {{0x81, 0x40}, {0x10, 0x10}, {0x29}},
                           {"Receive [0x81][0x00]", "Receive [0x10]", "Receive [0x10]",
                            "Receive [0x29]"},
                           {},
                           false,
                           2}),
    [](const testing::TestParamInfo<Handed>& Info) { return String(Info.param.Name); });

} // namespace
