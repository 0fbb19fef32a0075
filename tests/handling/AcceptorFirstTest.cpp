// Money follows the acceptor, not the screen: on the real window over a pseudo-terminal, a click
// is taken against everything the acceptor has already sent, a credit is worth the bill that the
// acceptor reported, an escrow ends with its device, bytes from before the open are not
// answered, a decision whose send failed stays open, and a lone escrow report expires on a quiet
// line.
#include "ConsoleRig.h"

#include <QElapsedTimer>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

bool ButtonsEnabled() {
    return Form1->BitBtn6->Enabled() && Form1->BitBtn7->Enabled();
}

bool ButtonsDisabled() {
    return !Form1->BitBtn6->Enabled() && !Form1->BitBtn7->Enabled();
}

class AcceptorFirstTest : public ConsoleRig {
protected:
    // A bill of type 1 (enabled, 100) waits for the operator.
    void HoldBillOne() {
        Device({0x81, 0x40});
        ASSERT_TRUE(ButtonsEnabled());
        ASSERT_EQ(ShownDigits(Form1->DigitsPanel2), "  100");
    }
};

// The acceptor gives the bill back and at once reports the next one, of a type that is switched
// off; the operator's Accept lands while that batch is still being read.
class LateAcceptTest : public AcceptorFirstTest,
                       public testing::WithParamInterface<std::chrono::milliseconds> {};

} // namespace

TEST_P(LateAcceptTest, SendsNothingForABillTheAcceptorNoLongerHolds) {
    ASSERT_NO_FATAL_FAILURE(HoldBillOne());
    Acceptor.Write({0x11, 0x81, 0x4F});
    Acceptor.WaitUntilDelivered();
    if (GetParam() > 0ms)
        Serve(GetParam());
    Click(Form1->BitBtn6);
    EXPECT_EQ(Wire(), Bytes{0x0F}) << "only the reject of the switched-off bill goes out";
    EXPECT_EQ(Log(), (Lines{"Receive [0x81][0x00]", "Receive [0x11]", "Receive [0x81][0x0F]",
                            "Send      [0x0F]"}));
    EXPECT_TRUE(ButtonsDisabled());
}

INSTANTIATE_TEST_SUITE_P(ClickedAfter, LateAcceptTest, testing::Values(0ms, 10ms, 20ms, 30ms, 40ms),
                         [](const auto& Info) {
                             return std::to_string(Info.param.count()) + "ms";
                         });

TEST_F(AcceptorFirstTest, ACreditIsWorthTheBillLastReportedEvenARejectedOne) {
    Device({0x81, 0x45}); // type 6, switched off: rejected; its caption says 5000
    Device({0x10});       // the acceptor stacked it all the same
    EXPECT_EQ(Wire(), Bytes{0x0F});
    EXPECT_EQ(ShownDigits(Form1->DigitsPanel3), "    5000");
    EXPECT_EQ(ShownDigits(Form1->DigitsPanel1), "  1");
    EXPECT_EQ(Talk().CreditTotal, 5000);
}

TEST_F(AcceptorFirstTest, AHangUpEndsTheEscrow) {
    ASSERT_NO_FATAL_FAILURE(HoldBillOne());
    Acceptor.HangUp();
    ASSERT_TRUE(ServeUntil([] { return ShowsLink(false); }, 10s));
    EXPECT_TRUE(ButtonsDisabled());
    EXPECT_EQ(ShownDigits(Form1->DigitsPanel2), "    0");
    EXPECT_EQ(Talk().DecisionPending, 0);
    EXPECT_EQ(Talk().EscrowActive, 0);
}

TEST_F(AcceptorFirstTest, APowerUpReportEndsTheEscrowAndIsStillAnswered) {
    ASSERT_NO_FATAL_FAILURE(HoldBillOne());
    Device({0x80});
    Click(Form1->BitBtn6);
    EXPECT_EQ(Wire(), Bytes{0x02}) << "the answer to the power-up, and no Accept";
    EXPECT_TRUE(ButtonsDisabled());
    EXPECT_EQ(ShownDigits(Form1->DigitsPanel2), "    0");
    EXPECT_EQ(Log(), (Lines{"Receive [0x81][0x00]", "Receive [0x80]", "Send      [0x02]"}));
}

TEST_F(AcceptorFirstTest, ALoneEscrowReportExpiresOnAQuietLine) {
    QElapsedTimer sent;
    sent.start();
    Acceptor.Write({0x81});
    ASSERT_TRUE(ServeUntil([this] { return Log() == Lines{"Receive [0x81]"}; }, 3s));
    EXPECT_LT(sent.elapsed(), 1000) << "logged when it expired, 750 ms after it was held";
    EXPECT_GE(sent.elapsed(), 750);
}

namespace {

// Bytes the acceptor sent before the console opened the port.
class CleanStartTest : public AcceptorFirstTest {
protected:
    CleanStartTest() {
        Acceptor.Write({0x80, 0x8F, 0x81, 0x4F});
        Acceptor.WaitUntilDelivered(); // they have reached the port before it is opened
    }
};

} // namespace

// Old bytes that were still queued would come in the new report's batch or before it, and show.
TEST_F(CleanStartTest, BytesFromBeforeTheOpenAreNotAnsweredButANewReportIs) {
    EXPECT_EQ(Form1->Conversation().BytesHandled(), 0u);
    EXPECT_TRUE(Wire().empty());
    EXPECT_TRUE(Log().empty());
    Device({0x80});
    EXPECT_EQ(Wire(), Bytes{0x02});
    EXPECT_EQ(Log(), (Lines{"Receive [0x80]", "Send      [0x02]"}));
}

namespace {

// Under XON/XOFF the acceptor's XOFF holds the line: what the console sends cannot go out.
class HeldLineTest : public AcceptorFirstTest {
protected:
    HeldLineTest() { Settings = "9600,n,8,1,x"; }
    // The line takes the XOFF or XON itself, in order with the bytes it passes on: once the
    // console has handled the byte that is no code after it, the line holds or goes on.
    void HoldTheLine(bool Held) { Device({static_cast<std::uint8_t>(Held ? 0x13 : 0x11), 0x00}); }
};

} // namespace

TEST_F(HeldLineTest, AFailedAcceptLeavesTheDecisionOpenForTheNextClick) {
    ASSERT_NO_FATAL_FAILURE(HoldBillOne());
    HoldTheLine(true);
    Click(Form1->BitBtn6);
    EXPECT_TRUE(Wire().empty());
    EXPECT_TRUE(ShowsLink(false));
    EXPECT_TRUE(ButtonsEnabled()) << "the state shown is what a click does";
    EXPECT_EQ(Talk().DecisionPending, 1);

    HoldTheLine(false);
    Click(Form1->BitBtn6);
    EXPECT_EQ(Wire(), Bytes{0x02});
    EXPECT_EQ(Talk().DecisionPending, 0);
    EXPECT_EQ(Log(), (Lines{"Receive [0x81][0x00]", "Send      [0x02]", "Send      [0x02]"}));
}

TEST_F(HeldLineTest, ABatchOfManyAnswersCostsOneBound) {
    HoldTheLine(true);
    const auto start = Clock::now();
    Device(Bytes(300, 0x80));
    EXPECT_LT(Clock::now() - start, 2s) << "one bound for the batch, not one per answer";
    EXPECT_EQ(Log().size(), 600u);
    EXPECT_TRUE(ShowsLink(false));
    EXPECT_TRUE(Wire().empty());
}
