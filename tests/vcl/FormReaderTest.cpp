// Building a form from its stored layout: classes, fields, properties and handlers by name.
#include "GuiTest.h"
#include "MessageBoxRecorder.h"

#include "vcl/FormFile.h"
#include "vcl/Reader.h"
#include "vcl/StdCtrls.h"

#include <QAbstractButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a form from a layout stored as text and checks that controls, fields and handlers are
// joined by name, or that a faulty layout is refused with an exact message. The test form has a
// pointer for each stored control and handlers that note what reached them. The published info
// below ties the names used in the layout to those members. Loading takes both, makes the
// controls, fills the fields and then calls the OnCreate handler, so that handler can record
// whether it came last. The fault cases each change one piece of the same layout.
class TTestForm : public TForm {
public:
    TGroupBox* Box = nullptr;
    TCheckBox* Check = nullptr;
    TButton* Button = nullptr;

    // Notes whether the three fields were filled by the time it ran, which tells a call after
    // loading from one made too early.
    void Created(TObject*) {
        CreatedWithControls = Box && Check && Button;
        ++CreateCount;
        // Thrown after the call has been counted, so even a failing handler leaves its trace.
        if (FailOnCreate)
            throw EFOpenError("Cannot open file comm.ini");
    }
    void Clicked(TObject* Sender) { ClickedBy = Sender; }
    // Its second parameter fits the close event and no plain notification, so it also serves as
    // the handler of the wrong kind in the faults below.
    void Closing(TObject*, TCloseAction&) {}

    explicit TTestForm(TComponent* Owner) : TForm(Owner) {}

    bool FailOnCreate = false;
    bool CreatedWithControls = false;
    int CreateCount = 0;
    TObject* ClickedBy = nullptr;
};

} // namespace

// Stands between two unnamed namespaces because a template can only be specialised in a namespace
// that encloses its own declaration.
template <> const TPublishedInfo& PublishedInfo<TTestForm>() {
    // Built on the first call and kept, so every caller gets a reference to the same table. The
    // strings have to match the names in the layout, since binding goes by them alone.
    static const TPublishedInfo info = TPublishedInfo("TTestForm")
                                           .Field("Box", &TTestForm::Box)
                                           .Field("Check", &TTestForm::Check)
                                           .Field("Button", &TTestForm::Button)
                                           .Method("Created", &TTestForm::Created)
                                           .Method("Clicked", &TTestForm::Clicked)
                                           .Method("Closing", &TTestForm::Closing);
    return info;
}

namespace {

// The expected messages cite lines of this text, counted from 1: Check is on 11, Button on 21 and
// its OnClick on 28. A line added or removed here shifts those after it. Checked and State
// contradict each other so that their order decides.
const String Layout = "object TestForm: TTestForm\n"
                      "  Caption = 'Test'\n"
                      "  OnCreate = Created\n"
                      "  OnClose = Closing\n"
                      "  object Box: TGroupBox\n"
                      "    Left = 4\n"
                      "    Top = 6\n"
                      "    Width = 200\n"
                      "    Height = 80\n"
                      "    Caption = 'Frame'\n"
                      "    object Check: TCheckBox\n"
                      "      Left = 10\n"
                      "      Top = 20\n"
                      "      Width = 90\n"
                      "      Height = 17\n"
                      "      Caption = 'One'\n"
                      "      Checked = True\n"
                      "      State = cbUnchecked\n"
                      "    end\n"
                      "  end\n"
                      "  object Button: TButton\n"
                      "    Left = 220\n"
                      "    Top = 6\n"
                      "    Width = 75\n"
                      "    Height = 25\n"
                      "    Caption = 'Go'\n"
                      "    Enabled = False\n"
                      "    OnClick = Clicked\n"
                      "  end\n"
                      "end\n";

// Changes only the first match, in a copy, so the shared layout stays as it is. A From that no
// longer occurs is reported as a failure; otherwise a fault case could quietly test an intact
// layout.
String Replaced(String Text, const String& From, const String& To) {
    const std::size_t at = Text.find(From);
    EXPECT_NE(at, String::npos) << From;
    return Text.replace(at, From.size(), To);
}

class FormReaderTest : public GuiTest {
protected:
    // Has no owner, so this pointer alone deletes the form, and each test starts with a new,
    // unloaded one.
    std::unique_ptr<TTestForm> Form = std::make_unique<TTestForm>(nullptr);
};

TEST_F(FormReaderTest, CreatesTheStoredControlsInOrderAndBindsFieldsAndHandlers) {
    Form->LoadLayout(PublishedInfo<TTestForm>(), Layout);

    EXPECT_EQ(Form->Name(), "TestForm");
    EXPECT_EQ(Form->Caption(), "Test");
    ASSERT_NE(Form->Box, nullptr);
    ASSERT_NE(Form->Check, nullptr);
    ASSERT_NE(Form->Button, nullptr);
    EXPECT_EQ(Form->Check->Name(), "Check");
    EXPECT_EQ(Form->Check->Parent(), Form->Box);
    EXPECT_EQ(Form->Box->Parent(), Form.get());
    // Only direct children count: Check sits in Box, so the form itself has two.
    ASSERT_EQ(Form->ControlCount(), 2);
    EXPECT_EQ(Form->Controls(0), Form->Box);
    EXPECT_EQ(Form->Controls(1), Form->Button);
    // Later controls lie above earlier ones.
    const QObjectList stack = Form->Widget()->children();
    // Qt keeps child widgets in stacking order, lowest first, so the smaller index lies
    // underneath.
    EXPECT_LT(stack.indexOf(Form->Box->Widget()), stack.indexOf(Form->Button->Widget()));

    // The stored position is relative to the parent, here the group box and not the form.
    EXPECT_EQ(Form->Check->Widget()->geometry(), QRect(10, 20, 90, 17));
    EXPECT_EQ(Form->Check->Caption(), "One");
    EXPECT_FALSE(Form->Check->Checked()) << "State, stored after Checked, wins";
    EXPECT_FALSE(Form->Button->Enabled());

    EXPECT_EQ(Form->CreateCount, 1);
    EXPECT_TRUE(Form->CreatedWithControls);
    EXPECT_TRUE(Form->OnClose);

    // The layout stores the button as disabled, and a disabled one would ignore the click.
    Form->Button->SetEnabled(true);
    static_cast<QAbstractButton*>(Form->Button->Widget())->click();
    EXPECT_EQ(Form->ClickedBy, Form->Button);
}

TEST_F(FormReaderTest, TheRootsOwnPropertiesAreSetBeforeItsFirstControlIsMade) {
    // Uses the reader directly instead of LoadLayout, so that the callback can be set before
    // reading starts.
    TReader reader(*Form, MetaClassOf<TForm>(), PublishedInfo<TTestForm>());
    String captionThen;
    // No real count is negative, so if the callback never runs, the check for 0 below fails.
    int controlsThen = -1;
    reader.OnRootPropertiesRead = [&] {
        captionThen = Form->Caption();
        controlsThen = Form->ControlCount();
    };
    // Puts a property of the root between its two controls.
    reader.Read(ParseFormFile(Replaced(Layout, "  object Button", "  Top = 9\n  object Button")));

    EXPECT_EQ(captionThen, "Test");
    EXPECT_EQ(controlsThen, 0);
    EXPECT_EQ(Form->Top(), 9) << "a property stored after a control is the root's own too";
    EXPECT_EQ(Form->ControlCount(), 2);
}

TEST_F(FormReaderTest, AnExceptionLeavingOnCreateIsShownAndTheFormGoesOn) {
    Form->FailOnCreate = true;
    MessageBoxRecorder boxes;
    Form->LoadLayout(PublishedInfo<TTestForm>(), Layout);

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Cannot open file comm.ini.");
    // The exception does not undo the loading: the controls made before OnCreate remain.
    EXPECT_NE(Form->Button, nullptr);
}

// From is the piece of the shared layout to replace, To what takes its place, and Message the
// whole error expected.
struct LayoutFault {
    const char* From;
    const char* To;
    const char* Message;
};

// The base fixture is already a GoogleTest test, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class FormReaderFaultTest : public FormReaderTest,
                            public testing::WithParamInterface<LayoutFault> {};

TEST_P(FormReaderFaultTest, FailsLoudlyWithAClearMessage) {
    const String broken = Replaced(Layout, GetParam().From, GetParam().To);
    try {
        Form->LoadLayout(PublishedInfo<TTestForm>(), broken);
        FAIL() << "no error";
    } catch (const EReadError& E) {
        EXPECT_EQ(E.Message(), GetParam().Message);
    }
    EXPECT_EQ(Form->CreateCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FormReaderFaultTest,
    testing::Values(
        LayoutFault{"TestForm: TTestForm", "TestForm: TOther",
                    "The stored layout describes TOther, not TTestForm"},
        LayoutFault{"Button: TButton", "Button: TSpeedButton",
                    "Line 21: Class TSpeedButton not found"},
        LayoutFault{"Button: TButton", "Check: TCheckBox",
                    "Line 21: A component named Check already exists"},
        LayoutFault{"Check: TCheckBox", "Tick: TCheckBox",
                    "Line 11: Field TTestForm.Tick not found"},
        LayoutFault{"Button: TButton", "Button: TCheckBox",
                    "Line 21: Field TTestForm.Button is not of class TCheckBox"},
        LayoutFault{"      Caption = 'One'", "      Colour = clRed",
                    "Error reading Check.Colour on line 16: Property Colour does not exist"},
        LayoutFault{"    Left = 220", "    Left = 'far'",
                    "Error reading Button.Left on line 22: Invalid property value"},
        LayoutFault{"      Checked = True", "      Checked = Yes",
                    "Error reading Check.Checked on line 17: Invalid property value"},
        LayoutFault{"Caption = 'Frame'", "Color = clPink",
                    "Error reading Box.Color on line 10: Invalid property value clPink"},
        LayoutFault{
            "OnClick = Clicked", "OnClick = Pressed",
            "Error reading Button.OnClick on line 28: Method Pressed not found in TTestForm"},
        LayoutFault{
            "OnClick = Clicked", "OnClick = Closing",
            "Error reading Button.OnClick on line 28: Method Closing does not fit the event"},
        LayoutFault{"    OnClick = Clicked\n",
                    "    OnClick = Clicked\n    object Inner: TButton\n    end\n",
                    "Line 21: Button cannot hold other controls"}));

TEST_F(FormReaderTest, EveryFieldNeedsAStoredComponent) {
    // Cuts the text off before the button and closes the root again, so the layout is well formed
    // and lacks only that component.
    const String withoutButton = Layout.substr(0, Layout.find("  object Button")) + "end\n";
    try {
        Form->LoadLayout(PublishedInfo<TTestForm>(), withoutButton);
        FAIL() << "no error";
    } catch (const EReadError& E) {
        // The message has no line to cite, since the fault is something absent from the text.
        EXPECT_EQ(E.Message(), "Field TTestForm.Button has no component in the stored layout");
    }
}

} // namespace
