// The controls' windows on Windows: each control shows as the native window it should be, exactly
// at its bounds in its parent's client area, with its caption (UTF-8 shown as UTF-16), its
// enabling and visibility; the operator's clicks do what they do on the Qt side.
#include "FontMeasure.h"
#include "RadioCells.h"
#include "WinText.h"
#include "WinWindow.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A shown top-level window of the layer's class that holds the controls under test.
class TParentWindow : public TWinWindow {
public:
    // WS_CLIPCHILDREN keeps this window's own painting off the controls it holds;
    // WS_EX_CONTROLPARENT lets Tab navigation go into them.
    TParentWindow()
        : TWinWindow(TOwnClass{}, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                     nullptr) {}
};

class TParent : public TWinControl {
public:
    // The widget is set first, since the bounds and the showing both go to it. It must be shown
    // because IsWindowVisible answers true for a child only while all its ancestors are visible
    // too.
    TParent() : TWinControl(nullptr) {
        SetWidget(new TParentWindow);
        SetBounds(0, 0, 480, 360);
        Widget()->SetShown(true);
    }
};

// The buffer starts as zeros, so a failed call gives an empty name; a name over 63 characters
// would be cut.
std::wstring ClassOf(HWND Window) {
    wchar_t name[64] = {};
    GetClassNameW(Window, name, 64);
    return name;
}

LONG_PTR StyleOf(HWND Window) {
    return GetWindowLongPtrW(Window, GWL_STYLE);
}

// The window's rectangle in its parent's client area.
TRect RectInParent(HWND Window) {
    RECT area;
    GetWindowRect(Window, &area);
    // A null source window stands for the screen, and the rectangle is passed as its two corner
    // points, so both corners move by the same call.
    MapWindowPoints(nullptr, GetParent(Window), reinterpret_cast<POINT*>(&area), 2);
    return Rect(area.left, area.top, area.right, area.bottom);
}

// The extra character makes room for the terminator that GetWindowTextW writes. The length it
// returns, without the terminator, decides how much is converted, so an empty text gives an empty
// string.
String TextOf(HWND Window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    const int length = GetWindowTextW(Window, text.data(), static_cast<int>(text.size()));
    return FromWide(text.data(), static_cast<std::size_t>(length));
}

// Direct children only, from the top of the Z order to the bottom. RadioButtonsOf keeps this
// order, and the tests use a button's position in it as the item's index.
std::vector<HWND> ChildrenOf(HWND Window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(Window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// A group's frame: its child of style BS_GROUPBOX.
HWND FrameOf(HWND Group) {
    // The button types are numbers in the low style bits, not separate flags, so the masked value
    // is compared as a whole.
    for (HWND child : ChildrenOf(Group))
        if ((StyleOf(child) & BS_TYPEMASK) == BS_GROUPBOX)
            return child;
    return nullptr;
}

// A list is a snapshot: the tests call this again after a change to the group instead of keeping
// handles from before it.
std::vector<HWND> RadioButtonsOf(const TRadioGroup& Group) {
    std::vector<HWND> buttons;
    for (HWND child : ChildrenOf(Group.Widget()->Handle()))
        if ((StyleOf(child) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            buttons.push_back(child);
    return buttons;
}

// A grayed box answers BST_INDETERMINATE and so counts as not checked.
bool IsChecked(HWND Button) {
    return SendMessageW(Button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The members are public because the free functions Make and MakeLabel, which the table rows point
// to, reach Parent through a fixture reference.
class ControlFixture : public ::testing::Test {
public:
    // Puts the control in In, or directly in the shared window when In is null. The test does not
    // delete what it gets: TearDown does, through the parent's list.
    template <class T>
    T* Place(int Left, int Top, int Width, int Height, TWinControl* In = nullptr) {
        auto* control = new T(nullptr);
        control->SetParent(In ? In : Parent);
        control->SetBounds(Left, Top, Width, Height);
        return control;
    }

    // One window for every test: wine takes a while to show and to close a top-level window.
    static TParent& SharedParent() {
        // Built at the first use and kept until the program ends, so whatever a test leaves in it
        // would be seen by the next one.
        static TParent parent;
        return parent;
    }

    void TearDown() override {
        // The loop relies on a deleted control leaving its parent's list: the count is read anew
        // each time, and the last control goes first.
        while (Parent->ControlCount() > 0)
            delete Parent->Controls(Parent->ControlCount() - 1);
    }

    // Set while the base part is constructed, so the initialisers of derived fixtures, which
    // already create controls, can use it.
    TParent* Parent = &SharedParent();
};

struct ControlRow {
    const char* Name;
    // A factory and not a control, because the table is filled before any window exists; each test
    // makes its own control from it.
    std::function<TControl*(ControlFixture&)> Make;
    const wchar_t* ClassName;
    // The window that shows the caption, of class BUTTON or STATIC, and its type of style.
    std::function<HWND(const TControl&)> CaptionWindow;
    LONG_PTR StyleType;
    bool TabStop;
};

void PrintTo(const ControlRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

HWND OwnWindow(const TControl& Control) {
    return Control.Widget()->Handle();
}

HWND GroupFrame(const TControl& Control) {
    return FrameOf(Control.Widget()->Handle());
}

class ControlWindowTest : public ControlFixture, public ::testing::WithParamInterface<ControlRow> {
protected:
    // Control has to stay declared before Window, whose initialiser reads it. Both are ready
    // before the test body starts.
    TControl* Control = GetParam().Make(*this);
    HWND Window = Control->Widget()->Handle();
};

// Returns the base type so that every instantiation has the one signature the table's Make column
// takes. Bounds are left to the test.
template <class T> TControl* Make(ControlFixture& Fixture) {
    auto* control = new T(nullptr);
    control->SetParent(Fixture.Parent);
    return control;
}

// With AutoSize on, the label would take its caption's size, and the bounds that the shared test
// sets would not hold.
TControl* MakeLabel(ControlFixture& Fixture) {
    auto* label = static_cast<TLabel*>(Make<TLabel>(Fixture));
    label->SetAutoSize(false);
    return label;
}

// For the two groups the control's own window and the one with the caption differ: the class and
// tab stop are checked on the former, the style type on the frame inside it.
const ControlRow ControlRows[] = {
    {"Button", Make<TButton>, L"Button", OwnWindow, BS_PUSHBUTTON, true},
    {"CheckBox", Make<TCheckBox>, L"Button", OwnWindow, BS_AUTOCHECKBOX, true},
    {"GroupBox", Make<TGroupBox>, L"BaConsoleWindow", GroupFrame, BS_GROUPBOX, false},
    {"RadioGroup", Make<TRadioGroup>, L"BaConsoleWindow", GroupFrame, BS_GROUPBOX, false},
    {"Label", MakeLabel, L"Static", OwnWindow, SS_LEFTNOWORDWRAP, false},
};

TEST_P(ControlWindowTest, IsTheRightWindowAtItsBoundsWithItsCaptionAndState) {
    const ControlRow& row = GetParam();
    EXPECT_EQ(ClassOf(Window), row.ClassName);
    EXPECT_EQ(GetParent(Window), Parent->Widget()->Handle());
    const HWND captionWindow = row.CaptionWindow(*Control);
    ASSERT_NE(captionWindow, nullptr);
    // The groups' frames are compared in the four bits of BS_TYPEMASK; the label, push button and
    // check box in the five of SS_TYPEMASK, which include those four.
    EXPECT_EQ(StyleOf(captionWindow) & (row.StyleType == BS_GROUPBOX ? BS_TYPEMASK : SS_TYPEMASK),
              row.StyleType);
    EXPECT_EQ((StyleOf(Window) & WS_TABSTOP) != 0, row.TabStop);

    // Rect takes edges while SetBounds takes a size: Rect(13, 17, 134, 50) is set as 121 wide and
    // 33 high at 13, 17.
    for (const TRect bounds :
         {Rect(13, 17, 134, 50), Rect(0, 0, 75, 25), Rect(200, 150, 417, 199)}) {
        Control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        EXPECT_EQ(RectInParent(Window), bounds);
    }
    // The first caption has characters outside ASCII, so it must survive the way to UTF-16 and
    // back; the empty one comes last to show that an earlier text is cleared.
    for (const String& caption : {String("Bill €50 — Größe ✓"), String("Escrow"), String()}) {
        Control->SetCaption(caption);
        EXPECT_EQ(TextOf(captionWindow), caption);
    }

    EXPECT_TRUE(IsWindowVisible(Window));
    EXPECT_TRUE(IsWindowEnabled(Window));
    Control->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(Window));
    Control->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(Window));
    // Enabled while still hidden, so the state has to reach the window even when it does not show.
    Control->SetEnabled(true);
    Control->SetVisible(true);
    EXPECT_TRUE(IsWindowEnabled(Window));
    EXPECT_TRUE(IsWindowVisible(Window));

    Control->SetParent(nullptr);
    EXPECT_NE(GetParent(Window), Parent->Widget()->Handle());
    EXPECT_FALSE(IsWindowVisible(Window)) << "a control without a parent does not show";
    // Back in the shared parent's list, where TearDown finds the control and deletes it.
    Control->SetParent(Parent);
}

// A caption far wider than the control hands its window a line's worth: at least the control's
// width in its font, a prefix of the caption, while Caption() keeps it whole.
TEST_P(ControlWindowTest, ShowsOnlyThePartOfAHugeCaptionThatFits) {
    Control->SetBounds(8, 8, 120, 24);
    String caption;
    // The piece is 12 bytes in UTF-8, so 87382 of them make 1048584 bytes, the first length not
    // below 1048576.
    while (caption.size() < (1u << 20))
        caption += "Größe € ";
    Control->SetCaption(caption);
    EXPECT_EQ(Control->Caption(), caption);
    const String shown = TextOf(GetParam().CaptionWindow(*Control));
    EXPECT_EQ(caption.compare(0, shown.size(), shown), 0) << "a prefix";
    // For 1048584 bytes the window may hold at most 10485. An empty text would pass this and the
    // prefix check; the width check below is what rules it out.
    EXPECT_LT(shown.size() * 100, caption.size());
    EXPECT_GE(TFontMeasure(Control->Widget()->FontHandle()).Extent(ToWide(shown)).cx, 120);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Controls, ControlWindowTest, ::testing::ValuesIn(ControlRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

using ControlsTest = ControlFixture;

TEST_F(ControlsTest, ControlsInAGroupBoxArePlacedRelativeToItAboveItsFrame) {
    auto* box = Place<TGroupBox>(20, 30, 200, 100);
    auto* check = Place<TCheckBox>(10, 20, 80, 17, box);
    EXPECT_EQ(GetParent(check->Widget()->Handle()), box->Widget()->Handle());
    // The right and bottom edges are 10 + 80 and 20 + 17, counted from the box's corner; from the
    // form's, the check box would start at 30, 50.
    EXPECT_EQ(RectInParent(check->Widget()->Handle()), Rect(10, 20, 90, 37));
    const HWND frame = FrameOf(box->Widget()->Handle());
    EXPECT_EQ(RectInParent(frame), Rect(0, 0, 200, 100)) << "the frame covers the group";
    // GW_HWNDNEXT gives the next window below in the Z order, so null means that the frame is the
    // lowest.
    EXPECT_EQ(GetWindow(frame, GW_HWNDNEXT), nullptr) << "the frame is behind every child";
    EXPECT_NE(GetWindowLongPtrW(box->Widget()->Handle(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0)
        << "Tab reaches the controls inside";
}

struct ClickRow {
    const char* Name;
    bool Enabled;
    int Clicks;
};

void PrintTo(const ClickRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class ButtonClickTest : public ControlFixture, public ::testing::WithParamInterface<ClickRow> {};

TEST_P(ButtonClickTest, AClickRunsOnClickOnlyWhileEnabled) {
    auto* button = Place<TButton>(10, 10, 75, 25);
    int clicks = 0;
    button->OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, button);
        ++clicks;
    };
    button->SetEnabled(GetParam().Enabled);
    // SendMessageW returns only after the click is handled, so the count is final without a
    // message loop.
    SendMessageW(button->Widget()->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, GetParam().Clicks);
}

const ClickRow ClickRows[] = {{"Enabled", true, 1}, {"Disabled", false, 0}};

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonClickTest, ::testing::ValuesIn(ClickRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ControlsTest, DisablingTheFocusedButtonLeavesTheFocusWithTheFormAlone) {
    auto* first = Place<TButton>(10, 10, 75, 25);
    // A second enabled button gives the focus somewhere else to go, which it must not take.
    Place<TButton>(10, 40, 75, 25);
    SetFocus(first->Widget()->Handle());
    ASSERT_EQ(GetFocus(), first->Widget()->Handle());
    first->SetEnabled(false);
    EXPECT_EQ(GetFocus(), Parent->Widget()->Handle());
}

// The state follows the code and the operator; a click runs no OnClick, as on the Qt side, but
// every change runs OnChange, and once grayed is used a click steps the three states in Qt's
// order.
TEST_F(ControlsTest, CheckBoxStateFollowsCodeAndClicks) {
    auto* check = Place<TCheckBox>(10, 10, 120, 17);
    const HWND window = check->Widget()->Handle();
    int clicks = 0;
    check->OnClick = [&](TObject*) { ++clicks; };
    std::vector<TCheckBoxState> changes;
    check->OnChange = [&](TObject*) { changes.push_back(check->State()); };
    // Each state differs from the one before, beginning from unchecked, so the loop adds four
    // entries to changes.
    for (TCheckBoxState state : {cbChecked, cbUnchecked, cbGrayed, cbChecked}) {
        check->SetState(state);
        EXPECT_EQ(check->State(), state);
    }
    // The box is already checked, so this must add no entry to changes.
    check->SetChecked(true);
    EXPECT_EQ(SendMessageW(window, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(window, BM_CLICK, 0, 0);
    EXPECT_EQ(check->State(), cbUnchecked);
    check->SetState(cbGrayed);
    EXPECT_EQ(SendMessageW(window, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    for (TCheckBoxState next : {cbChecked, cbUnchecked, cbGrayed}) {
        SendMessageW(window, BM_CLICK, 0, 0);
        EXPECT_EQ(check->State(), next);
    }
    EXPECT_EQ(clicks, 0);
    // Four entries from the loop, one from the first click, one from setting grayed and three from
    // the last clicks.
    EXPECT_EQ(changes,
              (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbGrayed, cbChecked, cbUnchecked,
                                           cbGrayed, cbChecked, cbUnchecked, cbGrayed}));
}

class RadioGroupTest : public ControlFixture {
protected:
    TRadioGroup* Group = MakeGroup();

    // Three items in two columns make two rows, filled downwards: items 0 and 1 stand in the left
    // column, item 2 at the top of the right one.
    TRadioGroup* MakeGroup() {
        auto* group = Place<TRadioGroup>(8, 112, 217, 49);
        group->SetColumns(2);
        group->Items()->Add("Escrow");
        group->Items()->Add("Kein Escrow ✓");
        group->Items()->Add("Hold");
        return group;
    }

    // Which of the buttons has the tab stop.
    std::vector<bool> TabStops() const {
        std::vector<bool> stops;
        for (HWND button : RadioButtonsOf(*Group))
            stops.push_back((StyleOf(button) & WS_TABSTOP) != 0);
        return stops;
    }
};

// The cells are those of the Qt side, for the caption line's height in the group's font.
TEST_F(RadioGroupTest, ShowsOneButtonPerItemInTheCellsOfItsColumns) {
    const std::vector<HWND> buttons = RadioButtonsOf(*Group);
    ASSERT_EQ(buttons.size(), 3u);
    const int captionHeight = TFontMeasure(Group->Widget()->FontHandle()).LineHeight();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TextOf(buttons[i]), Group->Items()->Strings(i));
        EXPECT_EQ(RectInParent(buttons[i]), RadioButtonCell(i, 3, 2, 217, 49, captionHeight));
    }
    // These checks do not use RadioButtonCell, so they hold the layout to two columns inside the
    // group even if that function changes.
    EXPECT_EQ(RectInParent(buttons[0]).Top, RectInParent(buttons[2]).Top) << "two columns";
    // Right is the first pixel past the button, so the two may touch but not overlap.
    EXPECT_LT(RectInParent(buttons[0]).Right, RectInParent(buttons[2]).Left + 1);
    EXPECT_LE(RectInParent(buttons[2]).Right, Group->Width());
    EXPECT_LE(RectInParent(buttons[1]).Bottom, Group->Height());

    Group->SetBounds(8, 112, 300, 90);
    EXPECT_EQ(RectInParent(RadioButtonsOf(*Group)[1]),
              RadioButtonCell(1, 3, 2, 300, 90, captionHeight));
}

TEST_F(RadioGroupTest, AClickSelectsItsButtonAloneAndTakesTheOneTabStop) {
    std::vector<int> changes;
    Group->OnChange = [&](TObject*) { changes.push_back(Group->ItemIndex()); };
    EXPECT_EQ(Group->ItemIndex(), -1);
    EXPECT_EQ(TabStops(), (std::vector<bool>{true, false, false})) << "the first while none";
    // Selected first so that the click on the second button has a checked one to clear.
    Group->SetItemIndex(0);
    SendMessageW(RadioButtonsOf(*Group)[1], BM_CLICK, 0, 0);
    EXPECT_EQ(Group->ItemIndex(), 1);
    const std::vector<HWND> buttons = RadioButtonsOf(*Group);
    EXPECT_FALSE(IsChecked(buttons[0]));
    EXPECT_TRUE(IsChecked(buttons[1]));
    EXPECT_EQ(TabStops(), (std::vector<bool>{false, true, false}));

    Group->SetItemIndex(2);
    EXPECT_EQ(TabStops(), (std::vector<bool>{false, false, true}));
    Group->Items()->Add("Later");
    EXPECT_EQ(Group->ItemIndex(), 2) << "the selection stays on its index";
    Group->SetItemIndex(-1);
    EXPECT_EQ(Group->ItemIndex(), -1);
    EXPECT_FALSE(IsChecked(RadioButtonsOf(*Group)[2]));
    // One entry per change of selection: adding an item leaves the index at 2 and so adds none.
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 2, -1})) << "every change, the click's too";
}

TEST_F(RadioGroupTest, AnIndexOutOfRangeRaisesTheListError) {
    Group->SetItemIndex(1);
    // With three items, -1 to 2 are valid; -2 and 3 are the nearest values outside.
    for (int index : {-2, 3, 100}) {
        try {
            Group->SetItemIndex(index);
            ADD_FAILURE() << index << " raised nothing";
        } catch (const EStringListError& E) {
            EXPECT_EQ(E.Message(), "List index out of bounds (" + std::to_string(index) + ")");
        }
        EXPECT_EQ(Group->ItemIndex(), 1) << "the selection stays";
    }
    Group->Items()->Clear();
    EXPECT_TRUE(RadioButtonsOf(*Group).empty());
    // Index 0 was valid before the list was cleared; the range follows the current number of
    // items.
    EXPECT_THROW(Group->SetItemIndex(0), EStringListError);
}

// A label takes the size of its caption in its font, and answers its parent's WM_CTLCOLORSTATIC
// with its own colour or, with ParentColor, its parent's.
TEST_F(ControlsTest, LabelSizesItselfToItsCaptionAndPaintsInItsOwnOrItsParentsColour) {
    // The size of 53 by 18 given here does not last: the caption's extent replaces it, while the
    // position stays.
    auto* label = Place<TLabel>(240, 136, 53, 18);
    label->SetCaption("Linking Now ✓");
    const HWND window = label->Widget()->Handle();
    const SIZE extent = TFontMeasure(label->Widget()->FontHandle()).Extent(L"Linking Now \u2713");
    EXPECT_EQ(RectInParent(window), Rect(240, 136, 240 + extent.cx, 136 + extent.cy));
    EXPECT_EQ(label->Width(), extent.cx);

    label->Font()->SetColor(clGreen);
    struct {
        // The label's own colour stays set to red for both rows, so the second shows that
        // ParentColor takes precedence over it.
        bool ParentColor;
        COLORREF Background;
    } const rows[] = {{false, RGB(255, 0, 0)}, {true, Parent->Widget()->BackgroundColor()}};
    label->SetColor(clRed);
    for (const auto& row : rows) {
        label->SetParentColor(row.ParentColor);
        HDC context = GetDC(window);
        // Asks as a static control does before it paints: the parent gets the device context and
        // the control's handle, sets the colours in the context and returns the background brush.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(context),
                                                           reinterpret_cast<LPARAM>(window)));
        LOGBRUSH fill{};
        GetObjectW(brush, sizeof fill, &fill);
        EXPECT_EQ(fill.lbColor, row.Background) << "ParentColor " << row.ParentColor;
        // The context's background colour fills behind the letters and the brush the rest, so both
        // must match or the text would stand in a box of another colour.
        EXPECT_EQ(GetBkColor(context), row.Background);
        EXPECT_EQ(GetTextColor(context), RGB(0, 128, 0));
        ReleaseDC(window, context);
    }
}

} // namespace
