// The main window as the operator first sees it, built from its stored layout: every control's
// class, place, size, caption and state, the stacking and tab order, the font, and a screenshot.
// Start-up runs in an empty folder, so the window runs without the link.
#include "GuiTest.h"
#include "MessageBoxRecorder.h"
#include "TransactionState.h"
#include "Unit1.h"

#include "vcl/FormFile.h"
#include "vcl/QtBridge.h"
#include "vcl/Resources.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <typeindex>

namespace {

// One control's expected layout. The placement, fit and tab tests all walk the same table, so a
// changed row affects each of them.
struct ControlRow {
    const char* Name;
    // A function, not a pointer to the control: the table is initialised before Form1 exists, so
    // the control has to be looked up when a test runs.
    TControl* (*Field)();
    // Compared with the object's dynamic type, so a class derived from the expected one does not
    // match.
    std::type_index Class;
    // Bounds are relative to this parent. CheckBox1 at (16, 24) is measured from the corner of
    // GroupBox1, not of the form.
    const char* Parent;
    TRect Bounds; // left, top, right, bottom
    const char* Caption;
    int TabOrder; // -1: takes no focus of its own
};

// The control that a field of Form1 holds.
template <auto Field> TControl* Get() {
    return Form1->*Field;
}

// Turns a stored size into exclusive right and bottom edges: At(8, 168, 130, 65) becomes left 8,
// top 168, right 138, bottom 233.
TRect At(int Left, int Top, int Width, int Height) {
    return Rect(Left, Top, Left + Width, Top + Height);
}

// In stored order, which is also the stacking order. Label2 takes the size of its caption in
// Liberation Sans 16 px (AutoSize); the stored size is 53 x 18.
const ControlRow Rows[] = {
    {"DigitsPanel1", Get<&TForm1::DigitsPanel1>, typeid(TDigitsPanel), "Form1", At(8, 168, 130, 65),
     "", -1},
    {"Label2", Get<&TForm1::Label2>, typeid(TLabel), "Form1", At(240, 136, 54, 17), "No Link", -1},
    {"DigitsPanel2", Get<&TForm1::DigitsPanel2>, typeid(TDigitsPanel), "Form1",
     At(136, 168, 210, 65), "", -1},
    {"DigitsPanel3", Get<&TForm1::DigitsPanel3>, typeid(TDigitsPanel), "Form1", At(8, 232, 330, 65),
     "", -1},
    {"GroupBox1", Get<&TForm1::GroupBox1>, typeid(TGroupBox), "Form1", At(8, 8, 361, 97),
     "Enable Select", 0},
    {"CheckBox1", Get<&TForm1::CheckBox1>, typeid(TCheckBox), "GroupBox1", At(16, 24, 81, 17), "1",
     0},
    {"CheckBox2", Get<&TForm1::CheckBox2>, typeid(TCheckBox), "GroupBox1", At(16, 40, 81, 17), "2",
     1},
    {"CheckBox3", Get<&TForm1::CheckBox3>, typeid(TCheckBox), "GroupBox1", At(16, 56, 81, 17), "3",
     2},
    {"CheckBox4", Get<&TForm1::CheckBox4>, typeid(TCheckBox), "GroupBox1", At(16, 72, 81, 17), "4",
     3},
    {"CheckBox5", Get<&TForm1::CheckBox5>, typeid(TCheckBox), "GroupBox1", At(96, 24, 81, 17), "5",
     4},
    {"CheckBox6", Get<&TForm1::CheckBox6>, typeid(TCheckBox), "GroupBox1", At(96, 40, 81, 17), "6",
     5},
    {"CheckBox7", Get<&TForm1::CheckBox7>, typeid(TCheckBox), "GroupBox1", At(96, 56, 81, 17), "7",
     6},
    {"CheckBox8", Get<&TForm1::CheckBox8>, typeid(TCheckBox), "GroupBox1", At(96, 72, 81, 17), "8",
     7},
    {"CheckBox9", Get<&TForm1::CheckBox9>, typeid(TCheckBox), "GroupBox1", At(176, 24, 97, 17), "9",
     8},
    {"CheckBox10", Get<&TForm1::CheckBox10>, typeid(TCheckBox), "GroupBox1", At(176, 40, 89, 17),
     "10", 9},
    {"CheckBox11", Get<&TForm1::CheckBox11>, typeid(TCheckBox), "GroupBox1", At(176, 56, 89, 17),
     "11", 10},
    {"CheckBox12", Get<&TForm1::CheckBox12>, typeid(TCheckBox), "GroupBox1", At(176, 72, 89, 17),
     "12", 11},
    {"CheckBox13", Get<&TForm1::CheckBox13>, typeid(TCheckBox), "GroupBox1", At(272, 24, 81, 17),
     "13", 12},
    {"CheckBox14", Get<&TForm1::CheckBox14>, typeid(TCheckBox), "GroupBox1", At(272, 40, 89, 17),
     "14", 13},
    {"CheckBox15", Get<&TForm1::CheckBox15>, typeid(TCheckBox), "GroupBox1", At(272, 56, 89, 17),
     "15", 14},
    {"CheckBox16", Get<&TForm1::CheckBox16>, typeid(TCheckBox), "GroupBox1", At(272, 72, 89, 17),
     "16", 15},
    {"Memo1", Get<&TForm1::Memo1>, typeid(TMemo), "Form1", At(520, 16, 289, 249), "", 1},
    {"BitBtn6", Get<&TForm1::BitBtn6>, typeid(TBitBtn), "Form1", At(8, 304, 73, 57), "Accept", 2},
    {"BitBtn7", Get<&TForm1::BitBtn7>, typeid(TBitBtn), "Form1", At(80, 304, 73, 57), "Reject", 3},
    {"BitBtn8", Get<&TForm1::BitBtn8>, typeid(TBitBtn), "Form1", At(384, 48, 129, 25),
     "Clear Credit", 4},
    {"BitBtn5", Get<&TForm1::BitBtn5>, typeid(TBitBtn), "Form1", At(384, 80, 129, 25), "Disable BA",
     5},
    {"BitBtn1", Get<&TForm1::BitBtn1>, typeid(TBitBtn), "Form1", At(384, 144, 129, 25),
     "Clear Memo", 6},
    {"BitBtn4", Get<&TForm1::BitBtn4>, typeid(TBitBtn), "Form1", At(384, 16, 129, 25), "Readme", 7},
    {"RadioGroup1", Get<&TForm1::RadioGroup1>, typeid(TRadioGroup), "Form1", At(8, 112, 217, 49),
     "Escrow Setting", 8},
    {"Button1", Get<&TForm1::Button1>, typeid(TButton), "Form1", At(384, 112, 129, 25), "RESET", 9},
};

TControl* Control(const ControlRow& Row) {
    return Row.Field();
}

TRect BoundsOf(const TControl* C) {
    return At(C->Left(), C->Top(), C->Width(), C->Height());
}

// Edges that only meet do not count as overlap, and every empty result becomes TRect{} so that it
// can be compared with ==. GroupBox1 ends at 369 and Memo1 starts at 520, giving a width of -151
// and therefore TRect{}.
TRect Intersection(const TRect& A, const TRect& B) {
    const TRect overlap = Rect(std::max(A.Left, B.Left), std::max(A.Top, B.Top),
                               std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom));
    return overlap.Width() > 0 && overlap.Height() > 0 ? overlap : TRect{};
}

// The form is built once and shared by all tests of the suite, so a test that changes it has to
// put it back, as the click test does with OnClick.
class MainWindowTest : public GuiTest {
protected:
    static void SetUpTestSuite() {
        GuiTest::SetUpTestSuite();
        const std::filesystem::path home = std::filesystem::current_path();
        // The process id keeps the folders of test programs running at the same time apart.
        const std::filesystem::path empty =
            std::filesystem::temp_directory_path() / ("ba-window-" + std::to_string(getpid()));
        std::filesystem::create_directories(empty);
        std::filesystem::current_path(empty);
        // Cleared first, so that the null check in the first test speaks about this start-up and
        // not about an earlier value.
        PortHandle = 0;
        {
            // The recorder lives only while the form is created, so the count is copied out before
            // it goes.
            MessageBoxRecorder boxes;
            Application->CreateForm(Form1);
            StartupBoxes = boxes.Boxes().size();
        }
        // The working directory belongs to the whole process. It is restored before the folder is
        // removed, so that the process does not stand in a deleted directory and later relative
        // paths resolve as before.
        std::filesystem::current_path(home);
        std::filesystem::remove_all(empty);
    }

    static void TearDownTestSuite() {
        // The form goes before the base class tears down what it set up, the reverse of the order
        // in SetUpTestSuite.
        delete Form1;
        Form1 = nullptr;
        GuiTest::TearDownTestSuite();
    }

    // Keyboard focus needs an active window, and activation arrives asynchronously from the window
    // system, so showing the form is not enough.
    static void ShowAndActivate() {
        Form1->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->Widget()));
    }

    // Static because SetUpTestSuite fills it before any fixture object exists.
    static inline std::size_t StartupBoxes = 0;
};

TEST_F(MainWindowTest, StartsWithoutTheLinkWhenNoConfigurationIsFound) {
    // Only the number of boxes is compared. The text is what a failure prints.
    EXPECT_EQ(StartupBoxes, 1u) << "Cannot open file comm.ini.";
    EXPECT_EQ(PortHandle, nullptr);
}

TEST_F(MainWindowTest, TheWindowIsPlacedAndCaptionedAsStored) {
    EXPECT_EQ(Form1->Name(), "Form1");
    EXPECT_EQ(Form1->Caption(), "Vadrel Protocol");
    EXPECT_EQ(BoundsOf(Form1), At(115, 134, 823, 415));
    // The widget is compared with the client area, not with the 823 x 415 of the form's own
    // bounds.
    EXPECT_EQ(Form1->Widget()->size(), QSize(Form1->ClientWidth(), Form1->ClientHeight()));
    EXPECT_EQ(Form1->Color(), clBtnFace);
    EXPECT_EQ(Form1->Font()->Name(), "Arial");
    // A negative height gives the character height in pixels, so -16 agrees with the pixel size of
    // 16 that the font test expects.
    EXPECT_EQ(Form1->Font()->Height(), -16);
    EXPECT_EQ(Application->MainForm(), Form1);
}

TEST_F(MainWindowTest, EveryControlHasItsStoredClassParentPlaceCaptionAndTabOrder) {
    for (const ControlRow& row : Rows) {
        SCOPED_TRACE(row.Name);
        const TControl* control = Control(row);
        // Stops the test here, since the following lines dereference the pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Name(), row.Name);
        EXPECT_EQ(std::type_index(typeid(*control)), row.Class);
        EXPECT_EQ(control->Parent()->Name(), row.Parent);
        EXPECT_EQ(BoundsOf(control), row.Bounds);
        // Qt geometry is relative to the parent as well, so this checks that the widget really
        // sits where the control says it does.
        EXPECT_EQ(control->Widget()->geometry(),
                  QRect(row.Bounds.Left, row.Bounds.Top, row.Bounds.Width(), row.Bounds.Height()));
        EXPECT_EQ(control->Caption(), row.Caption);
        // Labels and digit panels are not windowed controls and have no tab order. Their rows must
        // say -1.
        if (const auto* windowed = dynamic_cast<const TWinControl*>(control))
            EXPECT_EQ(windowed->TabOrder(), row.TabOrder);
        else
            EXPECT_EQ(row.TabOrder, -1);
        EXPECT_EQ(control->Enabled(), control != Form1->BitBtn6 && control != Form1->BitBtn7);
        // Asks whether the control would show if the form did, so the result does not depend on an
        // earlier test having shown the form.
        EXPECT_TRUE(control->Widget()->isVisibleTo(Form1->Widget()));
    }
}

TEST_F(MainWindowTest, InitialStateIsTheDesignedOne) {
    const TCheckBox* switches[] = {
        Form1->CheckBox1,  Form1->CheckBox2,  Form1->CheckBox3,  Form1->CheckBox4,
        Form1->CheckBox5,  Form1->CheckBox6,  Form1->CheckBox7,  Form1->CheckBox8,
        Form1->CheckBox9,  Form1->CheckBox10, Form1->CheckBox11, Form1->CheckBox12,
        Form1->CheckBox13, Form1->CheckBox14, Form1->CheckBox15, Form1->CheckBox16};
    // Only the first two switches start checked, at indexes 0 and 1, which are CheckBox1 and
    // CheckBox2.
    for (std::size_t i = 0; i < std::size(switches); ++i)
        EXPECT_EQ(switches[i]->Checked(), i < 2) << switches[i]->Name();

    EXPECT_EQ(Form1->RadioGroup1->Columns(), 2);
    ASSERT_EQ(Form1->RadioGroup1->Items()->Count(), 2);
    EXPECT_EQ(Form1->RadioGroup1->Items()->Strings(0), "Escrow");
    EXPECT_EQ(Form1->RadioGroup1->Items()->Strings(1), "No Escrow");
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);

    EXPECT_EQ(Form1->Memo1->Lines()->Count(), 0);
    EXPECT_EQ(Form1->Memo1->ScrollBars(), ssVertical);
    EXPECT_EQ(Form1->Memo1->SaveAsCaption(), "Save Log As...") << "the log's context menu saves it";

    EXPECT_EQ(Form1->Label2->Color(), clRed);
    // With ParentColor on, the label would follow the form's colour and lose its red.
    EXPECT_FALSE(Form1->Label2->ParentColor());
    EXPECT_TRUE(Form1->Label2->AutoSize());
    // The expected width is measured with the label's own font at run time. The table states the
    // same width as the number 54.
    const QFontMetrics metrics(ToQFont(*Form1->Label2->Font()));
    EXPECT_EQ(Form1->Label2->Width(), metrics.horizontalAdvance("No Link"));

    const TDigitsPanel* panels[] = {Form1->DigitsPanel1, Form1->DigitsPanel2, Form1->DigitsPanel3};
    const int lengths[] = {3, 5, 8};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(panels[i]->Name());
        EXPECT_EQ(panels[i]->Value(), 0);
        EXPECT_EQ(panels[i]->Length(), lengths[i]);
        EXPECT_EQ(panels[i]->Color(), 33554432);
        EXPECT_EQ(panels[i]->CellWidth(), 38);
        EXPECT_EQ(panels[i]->CellHeight(), 53);
    }
}

// The form has 14 direct controls. The 16 check boxes belong to GroupBox1 and are not in this
// list.
TEST_F(MainWindowTest, ControlsStackInStoredOrder) {
    const char* const stored[] = {"DigitsPanel1", "Label2",  "DigitsPanel2", "DigitsPanel3",
                                  "GroupBox1",    "Memo1",   "BitBtn6",      "BitBtn7",
                                  "BitBtn8",      "BitBtn5", "BitBtn1",      "BitBtn4",
                                  "RadioGroup1",  "Button1"};
    ASSERT_EQ(Form1->ControlCount(), static_cast<int>(std::size(stored)));
    QList<QWidget*> stack;
    // Qt keeps child widgets in stacking order, lowest first. Children that are not widgets are
    // left out because they would shift the indexes compared below.
    for (QObject* child : Form1->Widget()->children())
        if (child->isWidgetType())
            stack.push_back(static_cast<QWidget*>(child));
    for (int i = 0; i < Form1->ControlCount(); ++i) {
        EXPECT_EQ(Form1->Controls(i)->Name(), stored[i]);
        EXPECT_EQ(stack.indexOf(Form1->Controls(i)->Widget()), i) << stored[i];
    }
}

// Everything fits in the client area; controls overlap only where the design has them touch.
TEST_F(MainWindowTest, ControlsFitAndOverlapOnlyWhereDesigned) {
    const TRect client = Rect(0, 0, Form1->ClientWidth(), Form1->ClientHeight());
    const TRect box = Rect(0, 0, Form1->GroupBox1->Width(), Form1->GroupBox1->Height());
    for (const ControlRow& row : Rows) {
        const TControl* control = Control(row);
        // Both rooms start at (0, 0) because a control's bounds are relative to its parent.
        const TRect room = control->Parent() == Form1 ? client : box;
        // A rectangle lies wholly inside the room exactly when cutting it to the room leaves it
        // unchanged.
        EXPECT_EQ(Intersection(BoundsOf(control), room), BoundsOf(control)) << row.Name;
    }
    // Keys name the lower control first, in stacking order; a pair written the other way round
    // would not be found. DigitsPanel1 ends at 8 + 130 = 138 and DigitsPanel2 starts at 136, so
    // they share a strip two pixels wide.
    const std::map<std::pair<std::string, std::string>, TRect> designed = {
        {{"DigitsPanel1", "DigitsPanel2"}, Rect(136, 168, 138, 233)},
        {{"DigitsPanel1", "DigitsPanel3"}, Rect(8, 232, 138, 233)},
        {{"DigitsPanel2", "DigitsPanel3"}, Rect(136, 232, 338, 233)},
        {{"BitBtn6", "BitBtn7"}, Rect(80, 304, 81, 361)},
    };
    // Starting j after i visits each pair once, with the lower control first as the keys require.
    // The 14 controls give 91 pairs.
    for (int i = 0; i < Form1->ControlCount(); ++i)
        for (int j = i + 1; j < Form1->ControlCount(); ++j) {
            const TControl* lower = Form1->Controls(i);
            const TControl* upper = Form1->Controls(j);
            const auto pair = std::make_pair(lower->Name(), upper->Name());
            const auto expected = designed.find(pair);
            // Works in both directions: an unlisted pair must not overlap at all, and a listed
            // pair must overlap by exactly its rectangle.
            EXPECT_EQ(Intersection(BoundsOf(lower), BoundsOf(upper)),
                      expected == designed.end() ? TRect{} : expected->second)
                << lower->Name() << " and " << upper->Name();
        }
}

// The form asks for Arial. QFontInfo reports the font actually used, here Liberation Sans. The
// search is recursive, so it also covers widgets nested inside the controls.
TEST_F(MainWindowTest, EveryControlTakesTheWindowsFont) {
    for (const QWidget* widget : Form1->Widget()->findChildren<QWidget*>()) {
        const QFontInfo font(widget->font());
        EXPECT_EQ(font.family(), "Liberation Sans") << widget->metaObject()->className();
        EXPECT_EQ(font.pixelSize(), 16) << widget->metaObject()->className();
    }
}

// The expected path has 24 stops: 16 check boxes, the memo, four buttons, one radio button, RESET,
// and CheckBox1 again. BitBtn6 and BitBtn7 hold tab positions 2 and 3 but are disabled, so focus
// goes from the memo to BitBtn8.
TEST_F(MainWindowTest, TabRunsInTabOrderAndSkipsTheDisabledButtons) {
    ShowAndActivate();
    Form1->CheckBox1->Widget()->setFocus();
    std::vector<QWidget*> expected;
    // The check boxes' rows are already in tab order, 0 to 15, so they need no sorting.
    for (const ControlRow& row : Rows)
        if (row.Parent == std::string("GroupBox1"))
            expected.push_back(Control(row)->Widget());
    expected.push_back(Form1->Memo1->Widget());
    for (TControl* button : {Form1->BitBtn8, Form1->BitBtn5, Form1->BitBtn1, Form1->BitBtn4})
        expected.push_back(button->Widget());
    // The radio group is a single stop: Tab enters it at its first button, the selected one, and
    // the next Tab leaves it.
    expected.push_back(Form1->RadioGroup1->Widget()->findChildren<QAbstractButton*>().at(0));
    expected.push_back(Form1->Button1->Widget());
    // Ending where it began shows that Tab wraps round after the last control.
    expected.push_back(Form1->CheckBox1->Widget());

    // The first entry is the focus before any key is pressed, so the comparison also covers
    // setFocus. 23 presses supply the rest.
    std::vector<QWidget*> visited = {QApplication::focusWidget()};
    while (visited.size() < expected.size()) {
        // The key goes to whichever widget has the focus at that moment, so each step continues
        // from the previous one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(MainWindowTest, AcceptAndRejectCannotBeClickedAtStart) {
    ShowAndActivate();
    for (TBitBtn* button : {Form1->BitBtn6, Form1->BitBtn7}) {
        SCOPED_TRACE(button->Name());
        // Kept so that it can be put back: the form is shared, and the counting handler refers to
        // a local variable that ends with this iteration.
        const TNotifyEvent handler = button->OnClick;
        EXPECT_TRUE(handler) << "bound to its handler";
        int clicks = 0;
        // Replaces the real handler with a counter, so a click that got through would be counted
        // instead of running the button's action.
        button->OnClick = [&](TObject*) { ++clicks; };
        QTest::mouseClick(button->Widget(), Qt::LeftButton);
        EXPECT_EQ(clicks, 0);
        button->OnClick = handler;
    }
}

TEST_F(MainWindowTest, TheScreenshotShowsNoLinkOnRed) {
    ShowAndActivate();
    // grab() renders the widget itself, so other windows on the screen cannot appear in the
    // picture.
    const QImage shot = Form1->Widget()->grab().toImage();
    ASSERT_TRUE(shot.save(BA_SCREENSHOT));
    EXPECT_EQ(shot.size(), QSize(Form1->ClientWidth(), Form1->ClientHeight()));
    const TLabel* label = Form1->Label2;
    // The two pixels lie on either side of the label's right edge. The label starts at 240 and is
    // 54 wide, so column 293 must be red and column 294 the window's own colour. This pins the
    // painted width as well as the colour.
    EXPECT_EQ(shot.pixelColor(label->Left() + label->Width() - 1, label->Top()), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(label->Left() + label->Width(), label->Top()), ToQColor(clBtnFace));
}

// A file that cannot be opened gives an empty vector, which the caller's size check then reports.
std::vector<std::uint8_t> FileBytes(const char* Path) {
    std::ifstream file(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads the stored layout directly and needs no form, so it stands outside the fixture.
TEST(StoredLayoutTest, EachPanelHoldsTheGlyphStripAsItsDigitsData) {
    const std::optional<String> layout = FindResource("TForm1");
    ASSERT_TRUE(layout);
    const TStoredObject root = ParseFormFile(*layout);
    const std::vector<std::uint8_t> strip = FileBytes(BA_GLYPH_STRIP);
    ASSERT_EQ(strip.size(), 23338u);
    // The stored property begins with the length of the data in four bytes, followed by the strip.
    // 23338 is 0x5B2A, so its low byte 0x2A comes first.
    std::vector<std::uint8_t> expected = {0x2A, 0x5B, 0x00, 0x00}; // 23338, little-endian
    expected.insert(expected.end(), strip.begin(), strip.end());

    int panels = 0;
    for (const TStoredObject& child : root.Children) {
        if (child.ClassName != "TDigitsPanel")
            continue;
        ++panels;
        const auto data =
            std::find_if(child.Properties.begin(), child.Properties.end(),
                         [](const TStoredProperty& P) { return P.Name == "Digits.Data"; });
        // Ends the test when the property is absent, since the next line dereferences the
        // iterator.
        ASSERT_NE(data, child.Properties.end()) << child.Name;
        EXPECT_EQ(data->Value.Bytes, expected) << child.Name;
    }
    // Without this count the test would pass if the loop met no panel at all.
    EXPECT_EQ(panels, 3);
}

} // namespace
