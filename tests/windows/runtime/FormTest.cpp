// The form's window on Windows: its client area, its title, and its close box.
#include "MessagePump.h"
#include "WinApi.h"
#include "WinWindow.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TPlacement {
    const char* Name;
    int Left, Top, Width, Height;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const TPlacement& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class FormPlacementTest : public testing::TestWithParam<TPlacement> {
protected:
    FormPlacementTest() { UseApplication(); }
    // A member is constructed before the constructor's body runs, so this form object exists
    // before UseApplication is called. The tests ask for its window only later, in their bodies.
    TForm form{nullptr};
};

// The frame Windows draws around the client area is its own; the client area is what the layout
// gave the controls.
TEST_P(FormPlacementTest, TheClientAreaIsClientWidthByClientHeight) {
    const TPlacement& placement = GetParam();
    form.SetBounds(placement.Left, placement.Top, placement.Width, placement.Height);
    form.Show();
    RECT client{};
    ASSERT_TRUE(GetClientRect(form.Widget()->Handle(), &client));
    // GetClientRect puts left and top at 0, so the differences are the client area's size in
    // pixels.
    EXPECT_EQ(client.right - client.left, form.ClientWidth());
    EXPECT_EQ(client.bottom - client.top, form.ClientHeight());
    // GetWindowRect answers in screen coordinates and includes the frame. Only the corner is
    // compared, because the outer size depends on the frame Windows draws.
    RECT outer{};
    ASSERT_TRUE(GetWindowRect(form.Widget()->Handle(), &outer));
    EXPECT_EQ(outer.left, placement.Left);
    EXPECT_EQ(outer.top, placement.Top);
}

INSTANTIATE_TEST_SUITE_P(Placements, FormPlacementTest,
                         testing::Values(TPlacement{"TheConsoleWindow", 192, 107, 812, 663},
                                         TPlacement{"Small", 0, 0, 240, 120},
                                         TPlacement{"Wide", 40, 30, 1100, 200}),
                         [](const testing::TestParamInfo<TPlacement>& Info) {
                             return String(Info.param.Name);
                         });

TEST(FormTest, TheTitleIsTheCaptionInWideCharacters) {
    UseApplication();
    TForm form(nullptr);
    // The caption is given as UTF-8 bytes and read back as UTF-16: the two bytes C3 A4 become the
    // one unit U+00E4, and the three bytes E2 80 93 become U+2013. A conversion byte by byte would
    // give a longer title and fail.
    form.SetCaption("Z\xC3\xA4hler \xE2\x80\x93 \xE2\x82\xAC 5");
    wchar_t title[64] = {};
    GetWindowTextW(form.Widget()->Handle(), title, 64);
    EXPECT_STREQ(title, L"Z\u00E4hler \u2013 \u20AC 5");
}

struct TCloseCase {
    const char* Name;
    TCloseAction Action;
    // Expected of both the window itself and the form's Visible, which have to agree after the
    // close.
    bool StaysShown;
};

void PrintTo(const TCloseCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class FormCloseTest : public testing::TestWithParam<TCloseCase> {
protected:
    FormCloseTest() { UseApplication(); }
    TForm form{nullptr};
};

TEST_P(FormCloseTest, TheCloseBoxAsksOnClose) {
    int asked = 0;
    form.OnClose = [&](TObject* Sender, TCloseAction& Action) {
        EXPECT_EQ(Sender, &form);
        // The action arrives already set to caHide, so a handler that leaves it alone hides the
        // form. It is passed by reference, and the assignment below is what the form acts on.
        EXPECT_EQ(Action, caHide);
        Action = GetParam().Action;
        ++asked;
    };
    form.SetBounds(10, 10, 300, 200);
    form.Show();
    // SendMessageW returns only once the window procedure has handled the message, so the results
    // can be checked at once, without pumping.
    SendMessageW(form.Widget()->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(IsWindowVisible(form.Widget()->Handle()) != FALSE, GetParam().StaysShown);
    EXPECT_EQ(form.Visible(), GetParam().StaysShown);
}

INSTANTIATE_TEST_SUITE_P(Actions, FormCloseTest,
                         testing::Values(TCloseCase{"HideCloses", caHide, false},
                                         TCloseCase{"NoneKeepsItOpen", caNone, true}),
                         [](const testing::TestParamInfo<TCloseCase>& Info) {
                             return String(Info.param.Name);
                         });

} // namespace
