// The standard controls on a form: memo lines, label sizing and colour, switches, radio groups,
// buttons, tab order and the form's own geometry.
#include "GuiTest.h"
#include "MessageBoxRecorder.h"

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ControlsTest : public GuiTest {
protected:
    void SetUp() override {
        Form->SetBounds(20, 30, 500, 300);
        Form->Font()->SetName("Arial");
        Form->Font()->SetHeight(-16);
    }

    template <class T>
    T* Place(int Left, int Top, int Width, int Height, TWinControl* Parent = nullptr) {
        auto* control = new T(Form.get());
        control->SetParent(Parent ? Parent : Form.get());
        control->SetBounds(Left, Top, Width, Height);
        return control;
    }

    void ShowAndActivate() {
        Form->Show();
        for (int i = 0; i < 1000 && QApplication::activeWindow() != Form->Widget(); ++i)
            QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), Form->Widget());
    }

    static void PressTab() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }

    static void Click(TControl* Control) {
        static_cast<QAbstractButton*>(Control->Widget())->click();
    }

    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
};

TEST_F(ControlsTest, MemoLinesAreTheLinesOfItsText) {
    auto* memo = Place<TMemo>(0, 0, 200, 100);
    TStrings* lines = memo->Lines();
    EXPECT_EQ(lines->Count(), 0);
    lines->Add("Receive [0x80]");
    lines->Add("");
    lines->Add("Send      [0x02]");
    ASSERT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Strings(1), "");
    EXPECT_EQ(lines->Strings(2), "Send      [0x02]");
    EXPECT_EQ(static_cast<QPlainTextEdit*>(memo->Widget())->toPlainText(),
              "Receive [0x80]\n\nSend      [0x02]\n");
    try {
        lines->Strings(3);
        FAIL() << "no error";
    } catch (const EStringListError& E) {
        EXPECT_EQ(E.Message(), "List index out of bounds (3)");
    }
    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
}

TEST_F(ControlsTest, MemoAddsAfterTextThatTheOperatorLeftWithoutALineBreak) {
    auto* memo = Place<TMemo>(0, 0, 200, 100);
    static_cast<QPlainTextEdit*>(memo->Widget())->setPlainText("typed");
    memo->Lines()->Add("next");
    ASSERT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Strings(0), "typed");
    EXPECT_EQ(memo->Lines()->Strings(1), "next");
}

TEST_F(ControlsTest, MemoLoadsAFileLineByLineAndAddsAfterIt) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("readme.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("one\r\ntwo\rthree\nfour");
    file.close();

    auto* memo = Place<TMemo>(0, 0, 200, 100);
    memo->Lines()->Add("old");
    memo->Lines()->LoadFromFile(FromQString(path));
    memo->Lines()->Add("later");
    ASSERT_EQ(memo->Lines()->Count(), 5);
    EXPECT_EQ(memo->Lines()->Strings(0), "one");
    EXPECT_EQ(memo->Lines()->Strings(3), "four");
    EXPECT_EQ(memo->Lines()->Strings(4), "later");

    try {
        memo->Lines()->LoadFromFile("missing.txt");
        FAIL() << "no error";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Cannot open file missing.txt");
    }
    EXPECT_EQ(memo->Lines()->Count(), 5) << "a failed load keeps the text";
}

TEST_F(ControlsTest, LabelSizesItselfToItsCaptionAndFillsItsOwnColour) {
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

    label->SetAutoSize(false);
    label->SetWidth(30);
    label->SetCaption("No Link");
    EXPECT_EQ(label->Width(), 30);

    const QImage face = Form->Widget()->grab().toImage();
    EXPECT_EQ(face.pixelColor(label->Left() + 1, label->Top() + 1), QColor(255, 0, 0));
    label->SetParentColor(true);
    EXPECT_EQ(Form->Widget()->grab().toImage().pixelColor(label->Left() + 1, label->Top() + 1),
              ToQColor(clBtnFace));
}

TEST_F(ControlsTest, ControlsTakeTheFormsFontUnlessGivenTheirOwn) {
    auto* box = Place<TGroupBox>(0, 0, 200, 100);
    auto* check = Place<TCheckBox>(10, 20, 80, 17, box);
    const QFontInfo font(check->Widget()->font());
    EXPECT_EQ(font.family(), "Liberation Sans") << "Arial resolves to its metric twin";
    EXPECT_EQ(font.pixelSize(), 16);

    check->Font()->SetHeight(-11);
    Form->Font()->SetHeight(-20);
    EXPECT_EQ(QFontInfo(box->Widget()->font()).pixelSize(), 20);
    EXPECT_EQ(QFontInfo(check->Widget()->font()).pixelSize(), 11);
}

TEST_F(ControlsTest, CheckBoxStateFollowsCodeAndOperator) {
    auto* check = Place<TCheckBox>(0, 0, 80, 17);
    EXPECT_FALSE(check->Checked());
    check->SetChecked(true);
    EXPECT_EQ(check->State(), cbChecked);
    Click(check);
    EXPECT_FALSE(check->Checked());
    check->SetState(cbGrayed);
    EXPECT_EQ(check->State(), cbGrayed);
    EXPECT_FALSE(check->Checked());
}

TEST_F(ControlsTest, RadioGroupShowsOneButtonPerItemInColumns) {
    auto* group = Place<TRadioGroup>(8, 112, 217, 49);
    group->SetColumns(2);
    group->Items()->Add("Escrow");
    group->Items()->Add("No Escrow");
    EXPECT_EQ(group->ItemIndex(), -1);
    group->SetItemIndex(0);

    const QList<QAbstractButton*> buttons = group->Widget()->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), "Escrow");
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_EQ(buttons[0]->geometry().top(), buttons[1]->geometry().top());
    EXPECT_LT(buttons[0]->geometry().right(), buttons[1]->geometry().left());
    EXPECT_LE(buttons[1]->geometry().right(), group->Width());
    EXPECT_LE(buttons[1]->geometry().bottom(), group->Height());

    buttons[1]->click();
    EXPECT_EQ(group->ItemIndex(), 1);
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
    MessageBoxRecorder boxes;
    Click(button);
    Click(button);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].Icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.Boxes()[1].Text, "Cannot open file readme.txt.");
}

TEST_F(ControlsTest, TabMovesByTabOrderThroughContainersAndSkipsDisabledButtons) {
    auto* last = Place<TButton>(0, 200, 75, 25);
    auto* box = Place<TGroupBox>(0, 0, 200, 100);
    auto* second = Place<TCheckBox>(10, 40, 80, 17, box);
    auto* first = Place<TCheckBox>(10, 20, 80, 17, box);
    auto* disabled = Place<TButton>(0, 150, 75, 25);
    auto* memo = Place<TMemo>(220, 0, 200, 100);
    second->SetTabOrder(1);
    first->SetTabOrder(0);
    box->SetTabOrder(0);
    memo->SetTabOrder(1);
    disabled->SetTabOrder(2);
    last->SetTabOrder(3);
    disabled->SetEnabled(false);

    ShowAndActivate();
    first->Widget()->setFocus();
    std::vector<QWidget*> visited;
    for (int i = 0; i < 5; ++i) {
        visited.push_back(QApplication::focusWidget());
        PressTab();
    }
    EXPECT_EQ(visited, (std::vector<QWidget*>{first->Widget(), second->Widget(), memo->Widget(),
                                              last->Widget(), first->Widget()}));
}

TEST_F(ControlsTest, FormPlacesItsClientAreaInsideTheClassicFrame) {
    Form->SetBounds(115, 134, 823, 415);
    Form->SetCaption("Vadrel Protocol");
    EXPECT_EQ(Form->ClientWidth(), 815);
    EXPECT_EQ(Form->ClientHeight(), 388);
    EXPECT_EQ(Form->Widget()->size(), QSize(815, 388));
    EXPECT_EQ(Form->Widget()->windowTitle(), "Vadrel Protocol");
    EXPECT_FALSE(Form->Widget()->isVisible());
    ShowAndActivate();
    EXPECT_EQ(Form->Widget()->pos(), QPoint(115, 134));
}

TEST_F(ControlsTest, ClosingTheMainFormAsksOnCloseWhichMayRefuse) {
    int asked = 0;
    Form->OnClose = [&](TObject* Sender, TCloseAction& Action) {
        EXPECT_EQ(Sender, Form.get());
        EXPECT_EQ(Action, caHide);
        ++asked;
        Action = caNone;
    };
    ShowAndActivate();
    EXPECT_FALSE(Form->Widget()->close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Form->Widget()->isVisible());

    Form->OnClose = [&](TObject*, TCloseAction&) { ++asked; };
    EXPECT_TRUE(Form->Widget()->close());
    EXPECT_EQ(asked, 2);
}

} // namespace
