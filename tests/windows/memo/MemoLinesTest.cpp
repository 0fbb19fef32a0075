// The memo's lines and its view's scrolling on Windows: what Lines() holds after adds, clears and
// replacements, the million lines it keeps, and the line in sight after an Add and a SetText.
#include "MemoWindowThread.h"

#include "vcl/LastingLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

Lines HeldLines(const TStrings& Strings) {
    Lines lines;
    for (int i = 0; i < Strings.Count(); ++i)
        lines.push_back(Strings.Strings(i));
    return lines;
}

struct ChangeRow {
    const char* Name;
    void (*Change)(TStrings& Lines);
    Lines Held;
};

void PrintTo(const ChangeRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class MemoChangeTest : public testing::TestWithParam<ChangeRow> {};

TEST_P(MemoChangeTest, LinesHoldWhatWasAdded) {
    TMemoRig rig;
    GetParam().Change(*rig.Memo->Lines());
    EXPECT_EQ(HeldLines(*rig.Memo->Lines()), GetParam().Held);
    EXPECT_THROW(rig.Memo->Lines()->Strings(rig.Memo->Lines()->Count()), EStringListError);
}

const TLastingLine Lasting("Receive [0x81]");

const ChangeRow Changes[] = {
    {"EachAddIsOneLine",
     [](TStrings& L) {
         L.Add("one");
         L.Add("two\r\nstill two");
         L.Add("");
         L.Add("Caf\xC3\xA9");
     },
     {"one", "two\r\nstill two", "", "Caf\xC3\xA9"}},
    {"ALastingLineIsItsText",
     [](TStrings& L) {
         L.Add(Lasting);
         L.Add("after");
     },
     {"Receive [0x81]", "after"}},
    {"ClearDropsAll",
     [](TStrings& L) {
         L.Add("gone");
         L.Clear();
         L.Add("kept");
     },
     {"kept"}},
    {"SetTextSplitsAtEachBreak",
     [](TStrings& L) {
         L.Add("gone");
         L.SetText("a\r\nb\rc\nd\r\n");
     },
     {"a", "b", "c", "d"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, MemoChangeTest, testing::ValuesIn(Changes),
                         [](const auto& Info) { return Info.param.Name; });

String Numbered(int Index) {
    return "Receive [" + std::to_string(Index) + "]";
}

// Past the cap the oldest lines go; the bar reaches the last page of the million kept.
TEST(MemoCapTest, KeepsTheLatestMillionLinesAndScrollsOverThem) {
    TMemoRig rig;
    constexpr int Cap = 1000000;
    for (int i = 0; i < Cap + 5; ++i)
        rig.Memo->Lines()->Add(Numbered(i));
    ASSERT_EQ(rig.Memo->Lines()->Count(), Cap);
    EXPECT_EQ(rig.Memo->Lines()->Strings(0), Numbered(5));
    EXPECT_EQ(rig.Memo->Lines()->Strings(Cap - 1), Numbered(Cap + 4));
    ASSERT_TRUE(rig.CaughtUp());
    // The last page holds a few lines: the bar's range is the lines less those.
    EXPECT_GT(rig.BarMaximum(), Cap - 30);
    EXPECT_LT(rig.BarMaximum(), Cap - 1);
    EXPECT_EQ(rig.BarPosition(), rig.BarMaximum());
    EXPECT_EQ(rig.View().TopLine(), rig.BarMaximum());
}

struct ShownRow {
    const char* Name;
    void (*Change)(TStrings& Lines);
    bool LastPage; // the last line at the bottom; otherwise the first line at the top
};

void PrintTo(const ShownRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class MemoShownTest : public testing::TestWithParam<ShownRow> {};

// The view starts with 500 lines and the first of them in sight.
TEST_P(MemoShownTest, ShowsTheLastLineAfterAnAddAndTheFirstAfterAReplacement) {
    TMemoRig rig;
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += Numbered(i) + "\r\n";
    rig.Memo->Lines()->SetText(text);
    ASSERT_TRUE(rig.CaughtUp());
    ASSERT_EQ(rig.View().TopLine(), 0);
    ASSERT_GT(rig.BarMaximum(), 400);
    GetParam().Change(*rig.Memo->Lines());
    ASSERT_TRUE(rig.CaughtUp());
    const int expected = GetParam().LastPage ? rig.BarMaximum() : 0;
    EXPECT_EQ(rig.View().TopLine(), expected);
    EXPECT_EQ(rig.BarPosition(), expected);
}

const ShownRow Shown[] = {
    {"Add", [](TStrings& L) { L.Add("new"); }, true},
    {"AddThenSetText",
     [](TStrings& L) {
         L.Add("new");
         L.SetText("a\r\nb\r\n" + std::string(600, 'x'));
     },
     false},
    {"SetTextOfManyLines",
     [](TStrings& L) {
         std::string text;
         for (int i = 0; i < 900; ++i)
             text += "again\r\n";
         L.SetText(text);
     },
     false},
    {"ClearThenAdd",
     [](TStrings& L) {
         L.Clear();
         for (int i = 0; i < 300; ++i)
             L.Add(Numbered(i));
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Rows, MemoShownTest, testing::ValuesIn(Shown),
                         [](const auto& Info) { return Info.param.Name; });

// The keys and the bar move the view by lines and pages, within the lines.
TEST(MemoScrollTest, KeysAndTheBarScrollWithinTheLines) {
    TMemoRig rig;
    for (int i = 0; i < 200; ++i)
        rig.Memo->Lines()->Add(Numbered(i));
    ASSERT_TRUE(rig.CaughtUp());
    const HWND view = rig.View().Handle();
    const int last = rig.BarMaximum();
    SendMessageW(view, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(rig.View().TopLine(), last - 1);
    SendMessageW(view, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(rig.View().TopLine(), last);
    SendMessageW(view, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(rig.View().TopLine(), 0);
    EXPECT_EQ(rig.BarPosition(), 0);
    SendMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_GT(rig.View().TopLine(), 0);
    SendMessageW(view, WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(rig.View().TopLine(), 0);
    // The focus: a tab stop that wants arrows but not Tab.
    EXPECT_TRUE(GetWindowLongPtrW(view, GWL_STYLE) & WS_TABSTOP);
    const LRESULT code = SendMessageW(view, WM_GETDLGCODE, 0, 0);
    EXPECT_TRUE(code & DLGC_WANTARROWS);
    EXPECT_FALSE(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS));
}

} // namespace
