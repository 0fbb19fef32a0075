// A bill reported just before the operator changes its switch or the escrow setting is decided by
// them as they were when the report came: the change hands over the bytes already received first,
// as Accept and Reject do. The report is on the console's side of the line, not yet handled, when
// the click comes.
#include "ConsoleRig.h"
#include "EventWait.h"

#include <QRadioButton>
#include <QTest>

#include <functional>
#include <ostream>

namespace {

struct SwitchRow {
    const char* Name;
    std::function<void()> Prepare;
    Bytes Report;
    // The operator's click: a switch's box or one of the escrow setting's buttons.
    std::function<QWidget*()> Clicked;
    Bytes Answers;
    int DecisionPending;
};

std::ostream& operator<<(std::ostream& Out, const SwitchRow& R) {
    return Out << R.Name;
}

// The escrow setting's button of Index: 0 "Escrow", 1 "No Escrow".
QWidget* EscrowSetting(int Index) {
    return Form1->RadioGroup1->Widget()->findChildren<QRadioButton*>().at(Index);
}

void Nothing() {}

const SwitchRow Rows[] = {
    {"SwitchTurnedOnAfterAReportOfItsBill",
     Nothing,
     {0x81, 0x42},
     [] { return Form1->CheckBox3->Widget(); },
     {0x0F},
     0},
    {"SwitchTurnedOffAfterAReportOfItsBill",
     Nothing,
     {0x81, 0x40},
     [] { return Form1->CheckBox1->Widget(); },
     {},
     1},
    {"NoEscrowChosenAfterAReport", Nothing, {0x81, 0x40}, [] { return EscrowSetting(1); }, {}, 1},
    {"EscrowChosenAfterAReport",
     [] { Form1->RadioGroup1->SetItemIndex(1); },
     {0x81, 0x40},
     [] { return EscrowSetting(0); },
     {0x02},
     0},
};

class SwitchHandOverTest : public ConsoleRig, public testing::WithParamInterface<SwitchRow> {};

} // namespace

TEST_P(SwitchHandOverTest, DecidesTheReportBySwitchesAsTheyWereWhenItCame) {
    GetParam().Prepare();
    Acceptor.Write(GetParam().Report);
    Acceptor.WaitUntilDelivered();
    QTest::mouseClick(GetParam().Clicked(), Qt::LeftButton);
    ASSERT_TRUE(ServeUntil([] { return Form1->Conversation().BytesHandled() >= 2; }, FaultBound));
    ServeWaitingEvents();
    EXPECT_EQ(Wire(), GetParam().Answers);
    EXPECT_EQ(Talk().DecisionPending, GetParam().DecisionPending);
}

INSTANTIATE_TEST_SUITE_P(Clicks, SwitchHandOverTest, testing::ValuesIn(Rows),
                         [](const auto& Info) { return std::string(Info.param.Name); });
