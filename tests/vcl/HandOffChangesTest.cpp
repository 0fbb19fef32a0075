// Changes that a hand-off from another thread makes to controls: the widgets show where each
// control ends up once the hand-off is done, a message box shown during one sees them first and
// lets the hand-offs run while it is open show theirs at once, and a control may go away during
// one.
#include "FormTest.h"
#include "MessageBoxRecorder.h"

#include "vcl/Buttons.h"
#include "vcl/Classes.h"
#include "vcl/Dialogs.h"

#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

namespace {

// A thread that hands one call over to the window's thread.
class Sender : public TThread {
public:
    explicit Sender(std::function<void()> Method) : TThread(false), FMethod(std::move(Method)) {}
    // Atomic because the sender's thread writes it while the window's thread polls it.
    std::atomic<bool> Finished{false};

protected:
    void Execute() override {
        // Synchronize returns once the window's thread has run FMethod, so Finished also means
        // that the call's changes are made.
        Synchronize(FMethod);
        Finished = true;
    }

private:
    std::function<void()> FMethod;
};

// A windowless control that paints the number it was last given.
class NumberControl : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    void SetNumber(int Value) {
        FNumber = Value;
        // Only asks for a repaint; Paint records whatever number is current when it comes, so
        // several calls may give one entry.
        Invalidate();
    }
    std::vector<int> Painted;

protected:
    void Paint() override { Painted.push_back(FNumber); }

private:
    int FNumber = 0;
};

class HandOffChangesTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // A widget takes the application's focus only in the active window, which the focus test
        // relies on.
        ShowAndActivate();
    }

    // Runs Method as a hand-off from another thread, serving the window's thread meanwhile.
    static void HandOver(std::function<void()> Method) {
        Sender sender(std::move(Method));
        QElapsedTimer timer;
        timer.start();
        // The handed-over call runs on this thread, so merely waiting for the sender would block
        // both. The limit of five seconds turns a hang into a failure.
        while (!sender.Finished && timer.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(sender.Finished);
    }
};

TEST_F(HandOffChangesTest, ButtonsShowWhereTheyEndUp) {
    struct Row {
        bool Before;
        // The values set in order within one hand-off; the last is the expected end state. With
        // Before true and {false, true}, the button ends enabled, as it began.
        std::vector<bool> Set;
    };
    const Row rows[] = {
        {true, {false}},
        {false, {true}},
        {true, {false, true}},
        {false, {true, false}},
        {true, {false, true, false, true, false}},
    };
    auto* button = Place<TBitBtn>(0, 0, 75, 25);
    for (const Row& row : rows) {
        // Set outside the hand-off, so that the widget starts from a known state.
        button->SetEnabled(row.Before);
        std::vector<bool> readBack;
        HandOver([&] {
            for (bool value : row.Set) {
                button->SetEnabled(value);
                readBack.push_back(button->Enabled());
            }
        });
        EXPECT_EQ(readBack, row.Set) << "each change reads back at once";
        EXPECT_EQ(button->Enabled(), row.Set.back());
        EXPECT_EQ(button->Widget()->isEnabled(), row.Set.back()) << row.Set.size() << " changes";
    }
}

TEST_F(HandOffChangesTest, AFocusedButtonDisabledAndEnabledAgainHasLostTheFocus) {
    auto* button = Place<TBitBtn>(0, 0, 75, 25);
    button->Widget()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), button->Widget());
    HandOver([&] {
        // Qt takes the focus from a widget that is disabled and does not give it back on enabling,
        // so this pair must leave a trace although Enabled ends as it was.
        button->SetEnabled(false);
        button->SetEnabled(true);
    });
    EXPECT_TRUE(button->Widget()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(HandOffChangesTest, AControlSetManyTimesIsPaintedWithItsLastValue) {
    auto* control = Place<NumberControl>(0, 50, 75, 25);
    LetViewsCatchUp();
    // Drops the paints that came from showing the control, so that what follows stems from the
    // hand-off.
    control->Painted.clear();
    HandOver([&] {
        for (int value = 1; value <= 100; ++value)
            control->SetNumber(value);
    });
    LetViewsCatchUp();
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // painted.
    ASSERT_FALSE(control->Painted.empty());
    EXPECT_EQ(control->Painted.back(), 100);
}

TEST_F(HandOffChangesTest, AMessageBoxDuringAHandOffSeesTheChangesMadeBeforeIt) {
    auto* button = Place<TBitBtn>(0, 0, 75, 25);
    // Starts true, so the check below passes only if the box's callback ran and found the widget
    // disabled.
    bool enabledUnderTheBox = true;
    MessageBoxRecorder boxes(
        [&](const RecordedBox&) { enabledUnderTheBox = button->Widget()->isEnabled(); });
    HandOver([&] {
        button->SetEnabled(false);
        ShowMessage("Bill value");
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FALSE(enabledUnderTheBox);
    EXPECT_FALSE(button->Widget()->isEnabled());
}

// A box opened during a hand-off runs the window's thread meanwhile: what the hand-offs it runs
// change shows while it is still open, not only once it is dismissed.
TEST_F(HandOffChangesTest, AHandOffWhileABoxIsOpenShowsItsChangesAtOnce) {
    auto* button = Place<TBitBtn>(0, 0, 75, 25);
    bool enabledUnderTheBox = true;
    MessageBoxRecorder boxes([&](const RecordedBox&) {
        HandOver([&] { button->SetEnabled(false); });
        enabledUnderTheBox = button->Widget()->isEnabled();
    });
    HandOver([] { ShowMessage("The journal cannot be written"); });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FALSE(enabledUnderTheBox);
    EXPECT_FALSE(button->Widget()->isEnabled());
}

TEST_F(HandOffChangesTest, AControlMayGoAwayAfterAChangeDuringAHandOff) {
    auto* gone = Place<TBitBtn>(0, 0, 75, 25);
    auto* kept = Place<TBitBtn>(100, 0, 75, 25);
    HandOver([&] {
        gone->SetEnabled(false);
        kept->SetEnabled(false);
        // Deleted while the hand-off still runs, after a change to it: finishing the hand-off must
        // not reach for the deleted button, yet must still bring the change of kept to its widget.
        delete gone;
    });
    EXPECT_FALSE(kept->Widget()->isEnabled());
}

} // namespace
