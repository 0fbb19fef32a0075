// Message boxes: ShowMessage, and the display of exceptions with its period rule.
#include "GuiTest.h"
#include "MessageBoxRecorder.h"

#include "vcl/Dialogs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class MessageBoxTest : public GuiTest {
protected:
    void TearDown() override { Application->SetTitle(""); }

    MessageBoxRecorder Boxes;
};

TEST_F(MessageBoxTest, ShowMessageHasNoIconAndTheApplicationsTitle) {
    ShowMessage("The COM1 open error !");
    Application->SetTitle("Console");
    ShowMessage("second");
    ASSERT_EQ(Boxes.Boxes().size(), 2u);
    EXPECT_EQ(Boxes.Boxes()[0].Icon, QMessageBox::NoIcon);
    EXPECT_EQ(Boxes.Boxes()[0].Title, "");
    EXPECT_EQ(Boxes.Boxes()[0].Text, "The COM1 open error !");
    EXPECT_EQ(Boxes.Boxes()[1].Title, "Console");
}

TEST_F(MessageBoxTest, AHandlersExceptionIsShownWithTheStopIcon) {
    ShowHandlerException(EConvertError("'x' is not a valid integer value"));
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(Boxes.Boxes()[0].Title, "");
    EXPECT_EQ(Boxes.Boxes()[0].Text, "'x' is not a valid integer value.");
}

// Many handlers' messages of one text, queued while the first of them is shown: one box for the
// text, however many arrive meanwhile; a box of another text still opens. Once the box has gone,
// the text opens a box again.
TEST_F(MessageBoxTest, ABoxOfTheSameTextOpensNoSecondBox) {
    for (int i = 0; i < 200; ++i)
        QueueHandlerException(EConvertError("'x' is not a valid integer value"));
    QueueHandlerException(EConvertError("'y' is not a valid integer value"));
    for (int i = 0; i < 200; ++i)
        QueueHandlerException(EConvertError("'x' is not a valid integer value"));
    QApplication::processEvents();
    ShowHandlerException(EConvertError("'x' is not a valid integer value"));

    std::multiset<std::string> texts;
    for (const RecordedBox& box : Boxes.Boxes())
        texts.insert(box.Text);
    EXPECT_EQ(texts, (std::multiset<std::string>{"'x' is not a valid integer value.",
                                                 "'x' is not a valid integer value.",
                                                 "'y' is not a valid integer value."}))
        << "one box per text while it is open, and again once it has gone";
}

struct PeriodCase {
    const char* Message;
    const char* Shown;
};

class PeriodRuleTest : public MessageBoxTest, public testing::WithParamInterface<PeriodCase> {};

// A period follows a message whose last character sorts after the period.
TEST_P(PeriodRuleTest, ShowException) {
    Application->ShowException(Exception(GetParam().Message));
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(QString::fromStdString(Boxes.Boxes()[0].Text), QString::fromUtf8(GetParam().Shown));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PeriodRuleTest,
    testing::Values(PeriodCase{"Cannot open file comm.ini", "Cannot open file comm.ini."},
                    PeriodCase{"List index out of bounds (1)", "List index out of bounds (1)"},
                    PeriodCase{"Done.", "Done."}, PeriodCase{"Stop!", "Stop!"},
                    PeriodCase{"a-", "a-"}, PeriodCase{"a/", "a/."},
                    PeriodCase{"line 7", "line 7."}, PeriodCase{"caf\xC3\xA9", "caf\xC3\xA9."},
                    PeriodCase{"", ""}));

} // namespace
