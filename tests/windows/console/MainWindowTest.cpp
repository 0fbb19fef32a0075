// The console's main window as Windows shows it at start: the top-level window's title and client
// area, and every control's child window (its class, its place in its parent, its text and its
// enabling) as the stored layout has them. Start-up runs without the port.
#include "ConsoleStart.h"
#include "WinApi.h"
#include "WinText.h"
#include "WinWindow.h"

#include "Unit1.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The window class of the layer's own windows: containers, painted controls and the log view.
constexpr const wchar_t* LayerClass = L"BaConsoleWindow";

enum class TCheck { None, Off, On };

struct TControlRow {
    const char* Name;
    TControl* (*Field)();
    const char* Parent;
    int Left, Top, Width, Height; // a width of 0: as wide and high as the caption (AutoSize)
    const wchar_t* Class;
    const char* Caption; // of the window, or of a group's frame
    bool Enabled;
    TCheck Check;
    // The text of a window of the layer's own class, which shows none: the name screen readers
    // read. A native control's text is its caption.
    const char* AccessibleName = nullptr;
};

void PrintTo(const TControlRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

template <auto Field> TControl* Get() {
    return Form1->*Field;
}

// As Unit1.dfm.in stores them; a group box and a radio group draw their caption in a frame child.
const TControlRow Rows[] = {
    {"DigitsPanel1", Get<&TForm1::DigitsPanel1>, "Form1", 8, 168, 130, 65, LayerClass, "", true,
     TCheck::None, "Count"},
    {"Label2", Get<&TForm1::Label2>, "Form1", 240, 136, 0, 0, L"Static", "No Link", true,
     TCheck::None},
    {"DigitsPanel2", Get<&TForm1::DigitsPanel2>, "Form1", 136, 168, 210, 65, LayerClass, "", true,
     TCheck::None, "Escrow"},
    {"DigitsPanel3", Get<&TForm1::DigitsPanel3>, "Form1", 8, 232, 330, 65, LayerClass, "", true,
     TCheck::None, "Credit total"},
    {"GroupBox1", Get<&TForm1::GroupBox1>, "Form1", 8, 8, 361, 97, LayerClass, "Enable Select",
     true, TCheck::None},
    {"CheckBox1", Get<&TForm1::CheckBox1>, "GroupBox1", 16, 24, 81, 17, L"Button", "1", true,
     TCheck::On},
    {"CheckBox2", Get<&TForm1::CheckBox2>, "GroupBox1", 16, 40, 81, 17, L"Button", "2", true,
     TCheck::On},
    {"CheckBox3", Get<&TForm1::CheckBox3>, "GroupBox1", 16, 56, 81, 17, L"Button", "3", true,
     TCheck::Off},
    {"CheckBox4", Get<&TForm1::CheckBox4>, "GroupBox1", 16, 72, 81, 17, L"Button", "4", true,
     TCheck::Off},
    {"CheckBox5", Get<&TForm1::CheckBox5>, "GroupBox1", 96, 24, 81, 17, L"Button", "5", true,
     TCheck::Off},
    {"CheckBox6", Get<&TForm1::CheckBox6>, "GroupBox1", 96, 40, 81, 17, L"Button", "6", true,
     TCheck::Off},
    {"CheckBox7", Get<&TForm1::CheckBox7>, "GroupBox1", 96, 56, 81, 17, L"Button", "7", true,
     TCheck::Off},
    {"CheckBox8", Get<&TForm1::CheckBox8>, "GroupBox1", 96, 72, 81, 17, L"Button", "8", true,
     TCheck::Off},
    {"CheckBox9", Get<&TForm1::CheckBox9>, "GroupBox1", 176, 24, 97, 17, L"Button", "9", true,
     TCheck::Off},
    {"CheckBox10", Get<&TForm1::CheckBox10>, "GroupBox1", 176, 40, 89, 17, L"Button", "10", true,
     TCheck::Off},
    {"CheckBox11", Get<&TForm1::CheckBox11>, "GroupBox1", 176, 56, 89, 17, L"Button", "11", true,
     TCheck::Off},
    {"CheckBox12", Get<&TForm1::CheckBox12>, "GroupBox1", 176, 72, 89, 17, L"Button", "12", true,
     TCheck::Off},
    {"CheckBox13", Get<&TForm1::CheckBox13>, "GroupBox1", 272, 24, 81, 17, L"Button", "13", true,
     TCheck::Off},
    {"CheckBox14", Get<&TForm1::CheckBox14>, "GroupBox1", 272, 40, 89, 17, L"Button", "14", true,
     TCheck::Off},
    {"CheckBox15", Get<&TForm1::CheckBox15>, "GroupBox1", 272, 56, 89, 17, L"Button", "15", true,
     TCheck::Off},
    {"CheckBox16", Get<&TForm1::CheckBox16>, "GroupBox1", 272, 72, 89, 17, L"Button", "16", true,
     TCheck::Off},
    {"Memo1", Get<&TForm1::Memo1>, "Form1", 520, 16, 289, 249, LayerClass, "", true, TCheck::None,
     "Log"},
    {"BitBtn6", Get<&TForm1::BitBtn6>, "Form1", 8, 304, 73, 57, L"Button", "Accept", false,
     TCheck::None},
    {"BitBtn7", Get<&TForm1::BitBtn7>, "Form1", 80, 304, 73, 57, L"Button", "Reject", false,
     TCheck::None},
    {"BitBtn8", Get<&TForm1::BitBtn8>, "Form1", 384, 48, 129, 25, L"Button", "Clear Credit", true,
     TCheck::None},
    {"BitBtn5", Get<&TForm1::BitBtn5>, "Form1", 384, 80, 129, 25, L"Button", "Disable BA", true,
     TCheck::None},
    {"BitBtn1", Get<&TForm1::BitBtn1>, "Form1", 384, 144, 129, 25, L"Button", "Clear Memo", true,
     TCheck::None},
    {"BitBtn4", Get<&TForm1::BitBtn4>, "Form1", 384, 16, 129, 25, L"Button", "Readme", true,
     TCheck::None},
    {"RadioGroup1", Get<&TForm1::RadioGroup1>, "Form1", 8, 112, 217, 49, LayerClass,
     "Escrow Setting", true, TCheck::None},
    {"Button1", Get<&TForm1::Button1>, "Form1", 384, 112, 129, 25, L"Button", "RESET", true,
     TCheck::None},
};

HWND HandleOf(const TControl* Control) {
    return Control->Widget()->Handle();
}

std::wstring ClassOf(HWND Window) {
    wchar_t name[64] = {};
    GetClassNameW(Window, name, 64);
    return name;
}

String TextOf(HWND Window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    const int length = GetWindowTextW(Window, text.data(), static_cast<int>(text.size()));
    return FromWide(text.data(), static_cast<std::size_t>(length));
}

std::vector<HWND> ChildrenOf(HWND Window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(Window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

std::vector<HWND> ChildrenOfType(HWND Window, LONG_PTR ButtonType) {
    std::vector<HWND> found;
    for (HWND child : ChildrenOf(Window))
        if ((GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) == ButtonType &&
            _wcsicmp(ClassOf(child).c_str(), L"Button") == 0)
            found.push_back(child);
    return found;
}

// The text a control shows: its window's, or for a group the frame's that draws the caption.
String ShownTextOf(HWND Window) {
    const std::vector<HWND> frames = ChildrenOfType(Window, BS_GROUPBOX);
    return frames.size() == 1 ? TextOf(frames[0]) : TextOf(Window);
}

// The window's rectangle in its parent's client area, as left, top, width, height.
std::vector<int> PlaceInParent(HWND Window) {
    RECT area{};
    GetWindowRect(Window, &area);
    MapWindowPoints(nullptr, GetParent(Window), reinterpret_cast<POINT*>(&area), 2);
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

// The size of Text in the font the window draws with.
SIZE TextExtent(HWND Window, const std::wstring& Text) {
    HDC context = GetDC(Window);
    const HGDIOBJ former =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(context, Text.c_str(), static_cast<int>(Text.size()), &size);
    SelectObject(context, former);
    ReleaseDC(Window, context);
    return size;
}

class ConsoleWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        StartupBoxes = StartConsoleWithoutPort();
        Form1->Show();
    }
    static void TearDownTestSuite() { EndConsole(); }

    static HWND Window() { return HandleOf(Form1); }

    static inline std::vector<TAnsweredBox> StartupBoxes;
};

TEST_F(ConsoleWindowTest, StartsWithoutTheLinkWhenNoConfigurationIsFound) {
    ASSERT_EQ(StartupBoxes.size(), 1u);
    EXPECT_NE(StartupBoxes[0].Text.find("comm.ini"), String::npos) << StartupBoxes[0].Text;
    EXPECT_TRUE(ConsoleHasNoPort());
}

TEST_F(ConsoleWindowTest, TheTopLevelWindowIsTitledAndHasTheStoredClientArea) {
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(GetAncestor(Window(), GA_ROOT), Window());
    EXPECT_TRUE(IsWindowVisible(Window()));
    wchar_t title[64] = {};
    GetWindowTextW(Window(), title, 64);
    EXPECT_STREQ(title, L"Vadrel Protocol");
    RECT client{};
    ASSERT_TRUE(GetClientRect(Window(), &client));
    // 823 x 415 stored, less the classic frame: 4 px each side and a caption bar of 19 px.
    EXPECT_EQ(client.right - client.left, 815);
    EXPECT_EQ(client.bottom - client.top, 388);
    EXPECT_EQ(client.right, Form1->ClientWidth());
    EXPECT_EQ(client.bottom, Form1->ClientHeight());
}

class ControlWindowTest : public ConsoleWindowTest,
                          public testing::WithParamInterface<TControlRow> {};

TEST_P(ControlWindowTest, ShowsAsStoredInItsParent) {
    const TControlRow& row = GetParam();
    const TControl* control = row.Field();
    ASSERT_NE(control, nullptr);
    const HWND window = HandleOf(control);
    ASSERT_TRUE(IsWindow(window));
    const TControl* parent =
        row.Parent == String("Form1") ? static_cast<const TControl*>(Form1) : Form1->GroupBox1;
    EXPECT_EQ(GetParent(window), HandleOf(parent));
    EXPECT_EQ(_wcsicmp(ClassOf(window).c_str(), row.Class), 0) << FromWide(ClassOf(window));
    EXPECT_EQ(ShownTextOf(window), row.AccessibleName ? row.AccessibleName : row.Caption);
    EXPECT_EQ(control->Caption(), row.Caption);
    EXPECT_EQ(IsWindowEnabled(window) != FALSE, row.Enabled);
    EXPECT_EQ(control->Enabled(), row.Enabled);
    EXPECT_TRUE(IsWindowVisible(window));

    std::vector<int> stored = {row.Left, row.Top, row.Width, row.Height};
    if (row.Width == 0) {
        const SIZE caption = TextExtent(window, ToWide(row.Caption));
        stored[2] = caption.cx;
        stored[3] = caption.cy;
    }
    EXPECT_EQ(PlaceInParent(window), stored);
    EXPECT_EQ(
        (std::vector<int>{control->Left(), control->Top(), control->Width(), control->Height()}),
        stored);

    if (row.Check != TCheck::None) {
        EXPECT_EQ(SendMessageW(window, BM_GETCHECK, 0, 0),
                  row.Check == TCheck::On ? BST_CHECKED : BST_UNCHECKED);
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlWindowTest, testing::ValuesIn(Rows),
                         [](const testing::TestParamInfo<TControlRow>& Info) {
                             return String(Info.param.Name);
                         });

// The escrow setting's two items are radio buttons of the group, side by side, the first chosen.
TEST_F(ConsoleWindowTest, TheEscrowSettingShowsItsItemsAsRadioButtons) {
    const std::vector<HWND> buttons =
        ChildrenOfType(HandleOf(Form1->RadioGroup1), BS_AUTORADIOBUTTON);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(TextOf(buttons[0]), "Escrow");
    EXPECT_EQ(TextOf(buttons[1]), "No Escrow");
    EXPECT_EQ(SendMessageW(buttons[0], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(buttons[1], BM_GETCHECK, 0, 0), BST_UNCHECKED);
    const std::vector<int> first = PlaceInParent(buttons[0]);
    const std::vector<int> second = PlaceInParent(buttons[1]);
    EXPECT_EQ(first[1], second[1]) << "one row";
    EXPECT_LT(first[0] + first[2], second[0] + 1) << "two columns";
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
}

} // namespace
