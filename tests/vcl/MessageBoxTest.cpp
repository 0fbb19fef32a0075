// Message boxes: ShowMessage, the display of exceptions with its period rule, and the hook that
// hears every box's text.
#include "GuiTest.h"
#include "MessageBoxRecorder.h"

#include "vcl/Dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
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

// The further text stands under the message as it is written, markup and all.
TEST_F(MessageBoxTest, AFurtherTextStandsUnderTheMessageAsPlainText) {
    ShowMessage("The COM1 open error !", "Port: <b>/dev/ttyS0</b>\nReason: Permission denied");
    ShowMessage("The COM1 open error !", "");
    ASSERT_EQ(Boxes.Boxes().size(), 2u);
    EXPECT_EQ(Boxes.Boxes()[0].Text, "The COM1 open error !");
    EXPECT_EQ(Boxes.Boxes()[0].Further, "Port: <b>/dev/ttyS0</b>\nReason: Permission denied");
    EXPECT_EQ(Boxes.Boxes()[0].FurtherFormat, Qt::PlainText);
    EXPECT_EQ(Boxes.Boxes()[1].Further, "");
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

// Records what the message-shown hook hears, each text with the number of boxes seen open by
// then; WhileOpen, when given, runs while each box is open.
class MessageShownHookTest : public GuiTest {
protected:
    struct Heard {
        std::string Text;
        std::size_t BoxesBefore;
        bool operator==(const Heard&) const = default;
        friend void PrintTo(const Heard& H, std::ostream* Out) {
            *Out << '"' << H.Text << "\" after " << H.BoxesBefore << " boxes";
        }
    };

    void SetUp() override {
        SetMessageShownHook([this](const String& Text) {
            HeardTexts.push_back({Text, Boxes.Boxes().size()});
        });
    }
    void TearDown() override { SetMessageShownHook(nullptr); }

    std::vector<Heard> HeardTexts;
    std::function<void()> WhileOpen;
    MessageBoxRecorder Boxes{[this](const RecordedBox&) {
        if (WhileOpen)
            WhileOpen();
    }};
};

TEST_F(MessageShownHookTest, HearsEachBoxsTextInOrderBeforeTheBoxOpens) {
    ShowMessage("The COM1 open error !");
    ShowHandlerException(EConvertError("'x' is not a valid integer value"));
    EXPECT_EQ(HeardTexts, (std::vector<Heard>{{"The COM1 open error !", 0},
                                              {"'x' is not a valid integer value.", 1}}));
    EXPECT_EQ(Boxes.Boxes().size(), 2u);
}

TEST_F(MessageShownHookTest, HearsAFurtherTextAfterAnEmptyLine) {
    ShowMessage("The COM1 open error !", "Reason: Device or resource busy");
    EXPECT_EQ(HeardTexts, (std::vector<Heard>{
                              {"The COM1 open error !\n\nReason: Device or resource busy", 0}}));
}

// The box of a text that is open already does not open again, but the text is heard each time.
TEST_F(MessageShownHookTest, HearsATextWhoseBoxIsOpenAlready) {
    WhileOpen = [] { ShowMessage("The COM1 open error !"); };
    ShowMessage("The COM1 open error !");
    EXPECT_EQ(HeardTexts,
              (std::vector<Heard>{{"The COM1 open error !", 0}, {"The COM1 open error !", 1}}));
    EXPECT_EQ(Boxes.Boxes().size(), 1u);
}

TEST_F(MessageShownHookTest, ARemovedHookHearsNoMore) {
    SetMessageShownHook(nullptr);
    ShowMessage("The COM1 open error !");
    EXPECT_TRUE(HeardTexts.empty());
    EXPECT_EQ(Boxes.Boxes().size(), 1u);
}

TEST_F(MessageShownHookTest, AHookThatFailsLeavesTheBoxToOpen) {
    SetMessageShownHook([](const String&) { throw Exception("the journal is full"); });
    ShowMessage("The COM1 open error !");
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].Text, "The COM1 open error !");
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
