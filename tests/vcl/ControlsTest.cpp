// The standard controls on a form: memo lines, label sizing and colour, switches, radio groups,
// buttons, tab order and the form's own geometry.
#include "FormTest.h"
#include "MessageBoxRecorder.h"

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Drives the controls through the Qt widgets behind them: helpers send key and mouse events
// straight to a widget, and the tests compare what the control reports with what the widget shows.
class ControlsTest : public FormTest {
protected:
    // Needs a focused widget; where none has the focus, PressTabFrom names the receiver instead.
    static void PressTab() { PressTabFrom(QApplication::focusWidget()); }

    static void PressTabFrom(QWidget* Receiver) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(Receiver, &press);
    }

    // The control's widget must be a QAbstractButton, as the cast is unchecked.
    // QAbstractButton::click does nothing on a disabled button, which the test of the disabled
    // button relies on.
    static void Click(TControl* Control) {
        static_cast<QAbstractButton*>(Control->Widget())->click();
    }

    static QAbstractScrollArea* View(TMemo* Memo) {
        return static_cast<QAbstractScrollArea*>(Memo->Widget());
    }

    // A memo on the shown form, with the lines added and its view caught up with them.
    TMemo* ShownMemo(int Width, int Height, TScrollStyle ScrollBars,
                     const std::vector<String>& Lines) {
        // Each call places a further memo at the same corner of the form. Tests that compare two
        // memos grab each widget by itself, so it does not matter that they overlap.
        auto* memo = Place<TMemo>(0, 0, Width, Height);
        memo->SetScrollBars(ScrollBars);
        for (const String& line : Lines)
            memo->Lines()->Add(line);
        Form->Show();
        LetViewsCatchUp();
        return memo;
    }

    static void Press(QWidget* Widget, QKeySequence::StandardKey Key) {
        // Takes the platform's first key combination for the action, so the tests name copying or
        // selecting and not particular keys.
        const QKeyCombination keys = QKeySequence(Key)[0];
        QKeyEvent press(QEvent::KeyPress, keys.key(), keys.keyboardModifiers());
        QApplication::sendEvent(Widget, &press);
    }

    // Presses the mouse on line Line of the memo's text, its rows LineHeight pixels apart.
    static void ClickLine(TMemo* Memo, int Line, int LineHeight,
                          Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        const QPointF at(10, 4 + LineHeight * Line + LineHeight / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, View(Memo)->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Modifiers);
        // A scroll area gets its mouse events through the viewport, and the position above is in
        // the viewport's coordinates.
        QApplication::sendEvent(View(Memo)->viewport(), &press);
    }

    static QString CopiedText(TMemo* Memo) {
        // Emptied first, so that a copy which puts nothing there gives an empty text and not the
        // result of an earlier copy.
        QApplication::clipboard()->clear();
        Press(Memo->Widget(), QKeySequence::Copy);
        return QApplication::clipboard()->text();
    }

    // Whether any pixel of the memo's text area in the given rows differs from its base colour.
    static bool InkIn(TMemo* Memo, int Top, int Bottom) {
        // Grabbing the viewport leaves the scroll bars out, so they do not count as ink.
        const QImage shown = View(Memo)->viewport()->grab().toImage();
        const QRgb base = ToQColor(clWindow).rgb();
        // Bottom is exclusive, and rows below the picture are skipped, so a caller may pass the
        // memo's full height.
        for (int y = Top; y < Bottom && y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != base)
                    return true;
        return false;
    }
};

TEST_F(ControlsTest, MemoLinesAreTheLinesOfItsText) {
    auto* memo = Place<TMemo>(0, 0, 200, 100);
    TStrings* lines = memo->Lines();
    EXPECT_EQ(lines->Count(), 0);
    lines->Add("Receive [0x80]");
    // An empty line counts as a line and must survive in the middle of the copied text.
    lines->Add("");
    lines->Add("Send      [0x02]");
    ASSERT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Strings(1), "");
    EXPECT_EQ(lines->Strings(2), "Send      [0x02]");
    Press(memo->Widget(), QKeySequence::SelectAll);
    EXPECT_EQ(CopiedText(memo), "Receive [0x80]\n\nSend      [0x02]") << "the text the box holds";
    try {
        // Index 3 is the first one past three lines; the error message carries the refused index.
        lines->Strings(3);
        FAIL() << "no error";
    } catch (const EStringListError& E) {
        EXPECT_EQ(E.Message(), "List index out of bounds (3)");
    }
    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
}

TEST_F(ControlsTest, MemoTakesNoTypingFromTheOperatorAndAddsAfterItsLastLine) {
    TMemo* memo = ShownMemo(200, 100, ssVertical, {"first"});
    // One key that would insert a character, one that would split the line and one that would
    // delete, each sent with the text a real press carries.
    const std::pair<Qt::Key, QString> typed[] = {
        {Qt::Key_X, "x"}, {Qt::Key_Return, "\r"}, {Qt::Key_Backspace, "\b"}};
    for (const auto& [key, text] : typed) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(memo->Widget(), &press);
    }
    // Had a key got through, the count or the first line would differ below.
    memo->Lines()->Add("next");
    ASSERT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Strings(0), "first");
    EXPECT_EQ(memo->Lines()->Strings(1), "next");
}

TEST_F(ControlsTest, MemoHoldsEveryLineOfALongLogAndGivesThemUpOnClear) {
    auto* memo = Place<TMemo>(0, 0, 200, 100);
    TStrings* lines = memo->Lines();
    constexpr int Count = 200000;
    const auto lineOf = [](int i) -> String {
        return i % 2 ? "Send      [0x02]" : "Receive [0x" + std::to_string(i % 256) + "]";
    };
    for (int i = 0; i < Count; ++i)
        lines->Add(lineOf(i));
    ASSERT_EQ(lines->Count(), Count);
    // Samples both ends, the wrap of the number at 256 and an odd line just past the middle.
    for (int i : {0, 1, 2, 255, 256, Count / 2 + 1, Count - 2, Count - 1})
        EXPECT_EQ(lines->Strings(i), lineOf(i));
    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
    // The new line must land at index 0, so nothing of the old count may be left behind.
    lines->Add("after");
    EXPECT_EQ(lines->Strings(0), "after");
}

TEST_F(ControlsTest, MemoShowsItsLastLinesAsLinesAreAddedAndTheFirstAfterALoad) {
    std::vector<String> log;
    for (int i = 0; i < 100; ++i)
        log.push_back("Receive [0x" + std::to_string(i) + "]");
    TMemo* memo = ShownMemo(200, 100, ssVertical, log);
    QScrollBar* bar = View(memo)->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    // The lines were added before the form was shown, and the view must still end at the bottom.
    EXPECT_EQ(bar->value(), bar->maximum()) << "the last line is in sight";

    // What it shows is what a memo shows that holds only the lines in sight.
    const std::vector<String> lastPage(log.end() - bar->pageStep(), log.end());
    TMemo* lastOnly = ShownMemo(200, 100, ssVertical, lastPage);
    // No scroll range means the whole page fits, so the picture comparison below is between the
    // same rows.
    EXPECT_EQ(View(lastOnly)->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(View(memo)->viewport()->grab().toImage(),
              View(lastOnly)->viewport()->grab().toImage());

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("readme.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Fifty lines are more than the memo can show, so the bar has a range and its value of 0 tells
    // something.
    for (int i = 0; i < 50; ++i)
        file.write("readme line\r\n");
    // Closing flushes the lines to the disk before the memo reads the file by its path.
    file.close();
    memo->Lines()->LoadFromFile(FromQString(path));
    LetViewsCatchUp();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0) << "a replaced text shows from its first line";

    memo->Lines()->Clear();
    LetViewsCatchUp();
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_FALSE(InkIn(memo, 0, 100)) << "a cleared memo is blank";
}

TEST_F(ControlsTest, MemoWrapsLongLinesUnlessItScrollsSideways) {
    // At a width of 200 pixels, 200 letters would fit in one row only if each took a single pixel,
    // so the line must wrap or scroll.
    const String longLine(200, 'W');
    const int lineHeight = QFontMetrics(ToQFont(*Form->Font())).lineSpacing();
    TMemo* wrapping = ShownMemo(200, 100, ssVertical, {longLine});
    // Looks at the second row alone: with rows of 18 pixels it scans y from 24 to 39. Starting 2
    // pixels late keeps clear of the first row.
    EXPECT_TRUE(InkIn(wrapping, 4 + lineHeight + 2, 4 + 2 * lineHeight))
        << "the line goes on in a second row";
    TMemo* scrolling = ShownMemo(200, 100, ssBoth, {longLine});
    // The same band must be blank here, as the line runs on to the right and the horizontal bar
    // gets a range.
    EXPECT_FALSE(InkIn(scrolling, 4 + lineHeight + 2, 4 + 2 * lineHeight));
    EXPECT_GT(View(scrolling)->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ControlsTest, MemoSelectsLinesWithTheMouseForCopying) {
    TMemo* memo = ShownMemo(200, 100, ssVertical, {"one", "two", "three", "four"});
    const int lineHeight = QFontMetrics(ToQFont(*Form->Font())).lineSpacing();
    EXPECT_EQ(CopiedText(memo), "") << "nothing selected";
    ClickLine(memo, 1, lineHeight);
    EXPECT_EQ(CopiedText(memo), "two");
    // Shift extends the selection from the line first clicked, which stays the anchor.
    ClickLine(memo, 2, lineHeight, Qt::ShiftModifier);
    EXPECT_EQ(CopiedText(memo), "two\nthree");
    ClickLine(memo, 0, lineHeight, Qt::ShiftModifier);
    EXPECT_EQ(CopiedText(memo), "one\ntwo");
    Press(memo->Widget(), QKeySequence::SelectAll);
    EXPECT_EQ(CopiedText(memo), "one\ntwo\nthree\nfour");
}

TEST_F(ControlsTest, MemoLoadsAFileLineByLineAndAddsAfterIt) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("readme.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Mixes the three line endings and leaves the last line without one; the text still has to
    // give four lines.
    file.write("one\r\ntwo\rthree\nfour");
    file.close();

    auto* memo = Place<TMemo>(0, 0, 200, 100);
    memo->Lines()->Add("old");
    memo->Lines()->LoadFromFile(FromQString(path));
    memo->Lines()->Add("later");
    // Four loaded lines and the one added after them: "old" is gone, since a load replaces the
    // text.
    ASSERT_EQ(memo->Lines()->Count(), 5);
    EXPECT_EQ(memo->Lines()->Strings(0), "one");
    EXPECT_EQ(memo->Lines()->Strings(3), "four");
    EXPECT_EQ(memo->Lines()->Strings(4), "later");

    try {
        // The failing load must leave the five lines as they are, which the count after the
        // handler checks.
        memo->Lines()->LoadFromFile("missing.txt");
        FAIL() << "no error";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Cannot open file missing.txt");
    }
    EXPECT_EQ(memo->Lines()->Count(), 5) << "a failed load keeps the text";
}

TEST_F(ControlsTest, LabelSizesItselfToItsCaptionAndFillsItsOwnColour) {
    // The size given here does not last: the label takes its width and height from the caption and
    // the form's font.
    auto* label = Place<TLabel>(240, 136, 53, 18);
    label->SetCaption("No Link");
    label->SetColor(clRed);
    label->SetParentColor(false);
    const QFontMetrics metrics(ToQFont(*Form->Font()));
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance("No Link"));
    EXPECT_EQ(label->Height(), metrics.height());
    EXPECT_EQ(label->Left(), 240);

    label->SetCaption("Linking Now");
    EXPECT_EQ(label->Width(), metrics.horizontalAdvance("Linking Now"));

    // With automatic sizing off, the width set by code stays at 30 although the caption changes
    // after it.
    label->SetAutoSize(false);
    label->SetWidth(30);
    label->SetCaption("No Link");
    EXPECT_EQ(label->Width(), 30);

    const QImage face = Form->Widget()->grab().toImage();
    // Samples one pixel in from the label's corner, where its background shows.
    EXPECT_EQ(face.pixelColor(label->Left() + 1, label->Top() + 1), QColor(255, 0, 0));
    // The label goes back to the form's colour although red was set on it before.
    label->SetParentColor(true);
    EXPECT_EQ(Form->Widget()->grab().toImage().pixelColor(label->Left() + 1, label->Top() + 1),
              ToQColor(clBtnFace));
}

TEST_F(ControlsTest, ControlsTakeTheFormsFontUnlessGivenTheirOwn) {
    auto* box = Place<TGroupBox>(0, 0, 200, 100);
    auto* check = Place<TCheckBox>(10, 20, 80, 17, box);
    // The check box sits in a group box, so the form's font has to come down through two levels.
    const QFontInfo font(check->Widget()->font());
    EXPECT_EQ(font.family(), "Liberation Sans") << "Arial resolves to its metric twin";
    EXPECT_EQ(font.pixelSize(), 16);

    // A negative height gives the font size in pixels, so -11 means 11. The check box gets its own
    // font before the form's changes, to show that the later change passes it by.
    check->Font()->SetHeight(-11);
    Form->Font()->SetHeight(-20);
    // The group box has no font of its own and follows the form to 20 pixels.
    EXPECT_EQ(QFontInfo(box->Widget()->font()).pixelSize(), 20);
    EXPECT_EQ(QFontInfo(check->Widget()->font()).pixelSize(), 11);
}

TEST_F(ControlsTest, CheckBoxStateFollowsCodeAndOperator) {
    auto* check = Place<TCheckBox>(0, 0, 80, 17);
    EXPECT_FALSE(check->Checked());
    check->SetChecked(true);
    EXPECT_EQ(check->State(), cbChecked);
    // The operator's click turns the checked box off; the third state is set by code below and
    // does not count as checked.
    Click(check);
    EXPECT_FALSE(check->Checked());
    check->SetState(cbGrayed);
    EXPECT_EQ(check->State(), cbGrayed);
    EXPECT_FALSE(check->Checked());
}

// OnChange hears each change of the state, made by code or by the operator, once it is made;
// OnClick hears none of them.
TEST_F(ControlsTest, CheckBoxAndRadioGroupTellEveryChangeOfTheirState) {
    auto* check = Place<TCheckBox>(0, 0, 80, 17);
    std::vector<TCheckBoxState> seen;
    int clicks = 0;
    check->OnChange = [&](TObject*) { seen.push_back(check->State()); };
    check->OnClick = [&](TObject*) { ++clicks; };
    check->SetChecked(true);
    // Sets the state it already has, which is no change: the four steps here leave three entries
    // in the list.
    check->SetChecked(true);
    Click(check);
    check->SetState(cbGrayed);
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbGrayed}));
    EXPECT_EQ(clicks, 0);

    auto* group = Place<TRadioGroup>(8, 112, 217, 49);
    group->Items()->Add("Escrow");
    group->Items()->Add("No Escrow");
    std::vector<int> selected;
    group->OnChange = [&](TObject*) { selected.push_back(group->ItemIndex()); };
    group->SetItemIndex(0);
    // Clicks the second item's button as the operator would, so the change does not come through
    // SetItemIndex.
    group->Widget()->findChildren<QAbstractButton*>().at(1)->click();
    // Checks the first and last report and leaves open how many come between, as moving the
    // selection turns one button off and another on.
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.front(), 0);
    EXPECT_EQ(selected.back(), 1) << "the last change tells the selection";
}

TEST_F(ControlsTest, RadioGroupShowsOneButtonPerItemInColumns) {
    auto* group = Place<TRadioGroup>(8, 112, 217, 49);
    group->SetColumns(2);
    group->Items()->Add("Escrow");
    group->Items()->Add("No Escrow");
    // Adding items selects none of them; -1 stands for no selection.
    EXPECT_EQ(group->ItemIndex(), -1);
    group->SetItemIndex(0);

    const QList<QAbstractButton*> buttons = group->Widget()->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), "Escrow");
    EXPECT_TRUE(buttons[0]->isChecked());
    // Equal tops and no overlap sideways put the two buttons in one row, one per column; the
    // checks after that keep them within the group's width and height.
    EXPECT_EQ(buttons[0]->geometry().top(), buttons[1]->geometry().top());
    EXPECT_LT(buttons[0]->geometry().right(), buttons[1]->geometry().left());
    EXPECT_LE(buttons[1]->geometry().right(), group->Width());
    EXPECT_LE(buttons[1]->geometry().bottom(), group->Height());

    buttons[1]->click();
    EXPECT_EQ(group->ItemIndex(), 1);
    // -1 is accepted and clears the selection, while 2, one past the last of two items, throws.
    group->SetItemIndex(-1);
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_THROW(group->SetItemIndex(2), EStringListError);
}

TEST_F(ControlsTest, DisabledButtonTakesNoClickAndLooksDisabled) {
    auto* button = Place<TBitBtn>(0, 0, 75, 25);
    int clicks = 0;
    button->OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, button);
        ++clicks;
    };
    button->SetEnabled(false);
    Click(button);
    EXPECT_EQ(clicks, 0);
    const QPalette palette = button->Widget()->palette();
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText),
              palette.color(QPalette::Active, QPalette::ButtonText))
        << "its caption is greyed";
    // The same handler must hear the click once the button is enabled again, which shows that the
    // earlier silence came from the disabling.
    button->SetEnabled(true);
    Click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, AnExceptionLeavingOnClickIsShownAndTheProgramGoesOn) {
    auto* button = Place<TButton>(0, 0, 75, 25);
    int clicks = 0;
    button->OnClick = [&](TObject*) {
        ++clicks;
        throw EFOpenError("Cannot open file readme.txt");
    };
    // Must exist before the clicks, since it records the message boxes that they raise.
    MessageBoxRecorder boxes;
    Click(button);
    // The second click shows that the first exception left the button and its handler working.
    Click(button);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].Icon, QMessageBox::Critical);
    // The exception's message has no full stop; the box adds one.
    EXPECT_EQ(boxes.Boxes()[1].Text, "Cannot open file readme.txt.");
}

TEST_F(ControlsTest, TabMovesByTabOrderThroughContainersAndSkipsDisabledButtons) {
    // The controls are made in another order than the tab order set below, so a walk in order of
    // creation would fail.
    auto* last = Place<TButton>(0, 200, 75, 25);
    auto* box = Place<TGroupBox>(0, 0, 200, 100);
    auto* second = Place<TCheckBox>(10, 40, 80, 17, box);
    auto* first = Place<TCheckBox>(10, 20, 80, 17, box);
    auto* disabled = Place<TButton>(0, 150, 75, 25);
    auto* memo = Place<TMemo>(220, 0, 200, 100);
    // Orders count within one container: the check boxes use 0 and 1 inside the group box, while
    // the form's own children use 0 to 3.
    second->SetTabOrder(1);
    first->SetTabOrder(0);
    box->SetTabOrder(0);
    memo->SetTabOrder(1);
    disabled->SetTabOrder(2);
    last->SetTabOrder(3);
    disabled->SetEnabled(false);

    // Comes before setFocus, because a widget gets the keyboard focus only in an active window.
    ShowAndActivate();
    first->Widget()->setFocus();
    std::vector<QWidget*> visited;
    // Each round notes the focus before it presses Tab, so the fifth entry shows the wrap from the
    // last button to the first check box.
    for (int i = 0; i < 5; ++i) {
        visited.push_back(QApplication::focusWidget());
        PressTab();
    }
    EXPECT_EQ(visited, (std::vector<QWidget*>{first->Widget(), second->Widget(), memo->Widget(),
                                              last->Widget(), first->Widget()}));
}

// A key meant for the control that was disabled under the focus presses nothing else, whether the
// control itself or a container around it was disabled.
TEST_F(ControlsTest, DisablingTheFocusedControlHandsTheFocusToNoOtherButton) {
    auto* box = Place<TGroupBox>(0, 0, 200, 100);
    auto* inBox = Place<TCheckBox>(10, 20, 80, 17, box);
    auto* focused = Place<TButton>(0, 150, 75, 25);
    auto* next = Place<TButton>(100, 150, 75, 25);
    box->SetTabOrder(0);
    focused->SetTabOrder(1);
    next->SetTabOrder(2);
    int nextClicks = 0;
    next->OnClick = [&](TObject*) { ++nextClicks; };
    ShowAndActivate();

    // The first case disables the focused button itself, the second the group box around the
    // focused check box.
    const std::pair<TControl*, TControl*> cases[] = {{focused, focused}, {inBox, box}};
    for (const auto& [focus, disable] : cases) {
        focus->Widget()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus->Widget());
        disable->SetEnabled(false);
        EXPECT_EQ(QApplication::focusWidget(), nullptr) << "no control has the focus";
        // With no focused control the keys go to the form, as a window takes the keys that no
        // child of it claims.
        QWidget* receiver =
            QApplication::focusWidget() ? QApplication::focusWidget() : Form->Widget();
        // A button clicks when the space bar is released after a press, so both events are needed
        // to catch a stray click.
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, " ");
            QApplication::sendEvent(receiver, &space);
        }
        EXPECT_EQ(nextClicks, 0);
        // Enabled again so that the next case, and the Tab press after the loop, find each control
        // usable.
        disable->SetEnabled(true);
    }
    PressTabFrom(Form->Widget());
    EXPECT_NE(QApplication::focusWidget(), nullptr) << "Tab still moves the focus into the form";
}

TEST_F(ControlsTest, FormPlacesItsClientAreaInsideTheClassicFrame) {
    Form->SetBounds(115, 134, 823, 415);
    Form->SetCaption("Vadrel Protocol");
    // The bounds are those of the outer frame, which takes 8 pixels of the width and 27 of the
    // height: 823 - 8 = 815 and 415 - 27 = 388.
    EXPECT_EQ(Form->ClientWidth(), 815);
    EXPECT_EQ(Form->ClientHeight(), 388);
    EXPECT_EQ(Form->Widget()->size(), QSize(815, 388));
    EXPECT_EQ(Form->Widget()->windowTitle(), "Vadrel Protocol");
    // Setting the bounds and the caption must not show the form.
    EXPECT_FALSE(Form->Widget()->isVisible());
    ShowAndActivate();
    EXPECT_EQ(Form->Widget()->pos(), QPoint(115, 134));
}

TEST_F(ControlsTest, ClosingTheMainFormAsksOnCloseWhichMayRefuse) {
    int asked = 0;
    Form->OnClose = [&](TObject* Sender, TCloseAction& Action) {
        EXPECT_EQ(Sender, Form.get());
        // The action comes in as caHide; the handler changes it by reference, and caNone makes the
        // close fail and keeps the form visible.
        EXPECT_EQ(Action, caHide);
        ++asked;
        Action = caNone;
    };
    ShowAndActivate();
    EXPECT_FALSE(Form->Widget()->close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Form->Widget()->isVisible());

    // This handler leaves the action as it came, so the close goes through. A total of 2 means one
    // question for each attempt.
    Form->OnClose = [&](TObject*, TCloseAction&) { ++asked; };
    EXPECT_TRUE(Form->Widget()->close());
    EXPECT_EQ(asked, 2);
}

} // namespace
