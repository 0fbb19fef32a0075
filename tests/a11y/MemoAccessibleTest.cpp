// The memo's view as a screen reader's client reads it in-process: its text by lines, words and
// characters, before and after a position, its selection and caret, and its text after the lines
// were replaced.
#include "GuiTest.h"
#include "MemoView.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Three lines: "alpha beta\n" from 0, "gamma\n" from 11, "δέλτα delta" from 17 to 28.
const std::vector<String> Lines = {"alpha beta", "gamma",
                                   "\xCE\xB4\xCE\xAD\xCE\xBB\xCF\x84\xCE\xB1 delta"};

// Holds a view filled with Lines and the two interfaces the tests question. A failed ASSERT in
// SetUp skips the test body, so the tests use both pointers unchecked.
class MemoAccessibleTest : public GuiTest {
protected:
    void SetUp() override {
        View.Replace(Lines);
        LetViewsCatchUp();
        Interface = QAccessible::queryAccessibleInterface(&View);
        ASSERT_NE(Interface, nullptr);
        Text = Interface->textInterface();
        ASSERT_NE(Text, nullptr);
    }

    TMemoView View;
    // Both pointers are borrowed: Qt keeps the interface, and the tests must not delete it.
    QAccessibleInterface* Interface = nullptr;
    QAccessibleTextInterface* Text = nullptr;
};

TEST_F(MemoAccessibleTest, IsReadOnlyTextOfManyLines) {
    EXPECT_EQ(Interface->role(), QAccessible::EditableText);
    EXPECT_TRUE(Interface->state().readOnly);
    EXPECT_TRUE(Interface->state().multiLine);
    EXPECT_EQ(Interface->childCount(), 0);
    // The count is 11 + 6 + 11 UTF-16 units, the two breaks included; in UTF-8 the same text takes
    // 33 bytes, as each of the five Greek letters has two.
    EXPECT_EQ(Text->characterCount(), 28);
    EXPECT_EQ(Text->text(0, -1), QString::fromUtf8("alpha beta\ngamma\nδέλτα delta"));
    // The end is exclusive: 6 to 9 is "beta", 10 is the break, and 11 and 12 are "ga".
    EXPECT_EQ(Text->text(6, 13), "beta\nga");
}

enum class Side { At, Before, After };

// One question and its answer: the item of kind Boundary at, before or after Offset must be Text,
// lying from Start up to but not including End. Where there is no such item, Text is empty and
// both positions are -1.
struct Item {
    const char* Name;
    Side Where;
    int Offset;
    QAccessible::TextBoundaryType Boundary;
    const char* Text; // UTF-8
    int Start;
    int End;
};

void PrintTo(const Item& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class MemoAccessibleItemTest : public MemoAccessibleTest,
                               public testing::WithParamInterface<Item> {};

TEST_P(MemoAccessibleItemTest, GivesTheItemAndWhereItLies) {
    const Item& row = GetParam();
    // No row expects -2, so a call that leaves the positions unwritten fails, even in the rows
    // that expect -1.
    int start = -2, end = -2;
    QString text;
    if (row.Where == Side::At)
        text = Text->textAtOffset(row.Offset, row.Boundary, &start, &end);
    if (row.Where == Side::Before)
        text = Text->textBeforeOffset(row.Offset, row.Boundary, &start, &end);
    if (row.Where == Side::After)
        text = Text->textAfterOffset(row.Offset, row.Boundary, &start, &end);
    EXPECT_EQ(text, QString::fromUtf8(row.Text));
    EXPECT_EQ(start, row.Start);
    EXPECT_EQ(end, row.End);
}

// A break belongs to the line it ends, so offset 16 still gives "gamma" with its break. Offset 28,
// just past the last character, still has a line but no character, and 29 has no line either.
const Item Items[] = {
    {"TheLineWithItsBreak", Side::At, 13, QAccessible::LineBoundary, "gamma\n", 11, 17},
    {"TheLineAtItsBreak", Side::At, 16, QAccessible::LineBoundary, "gamma\n", 11, 17},
    {"TheLastLineAtTheEnd", Side::At, 28, QAccessible::LineBoundary, "δέλτα delta", 17, 28},
    {"TheLineBefore", Side::Before, 13, QAccessible::LineBoundary, "alpha beta\n", 0, 11},
    {"NoLineBeforeTheFirst", Side::Before, 3, QAccessible::LineBoundary, "", -1, -1},
    {"TheLineAfter", Side::After, 13, QAccessible::LineBoundary, "δέλτα delta", 17, 28},
    {"NoLineAfterTheLast", Side::After, 20, QAccessible::LineBoundary, "", -1, -1},
    {"AParagraphIsALine", Side::At, 3, QAccessible::ParagraphBoundary, "alpha beta\n", 0, 11},
    {"TheWord", Side::At, 7, QAccessible::WordBoundary, "beta", 6, 10},
    {"AWordOfTwoByteCharacters", Side::At, 19, QAccessible::WordBoundary, "δέλτα", 17, 22},
    {"TheCharacter", Side::At, 18, QAccessible::CharBoundary, "έ", 18, 19},
    {"TheCharacterAfter", Side::After, 18, QAccessible::CharBoundary, "λ", 19, 20},
    {"NoCharacterAtTheEnd", Side::At, 28, QAccessible::CharBoundary, "", -1, -1},
    {"TheWholeText", Side::At, 5, QAccessible::NoBoundary, "alpha beta\ngamma\nδέλτα delta", 0, 28},
    {"NothingPastTheEnd", Side::At, 29, QAccessible::LineBoundary, "", -1, -1},
};

INSTANTIATE_TEST_SUITE_P(Items, MemoAccessibleItemTest, testing::ValuesIn(Items),
                         [](const auto& Row) { return std::string(Row.param.Name); });

TEST_F(MemoAccessibleTest, SelectsTheViewsSelectedLinesWithTheCaretOnTheLastOneSelected) {
    EXPECT_EQ(Text->selectionCount(), 0);
    EXPECT_EQ(Text->cursorPosition(), 17) << "without a selection, at the last line";
    // Selecting everything covers 0 to 28, yet the caret stays at 17, the start of the last
    // selected line, and not at the selection's end.
    QTest::keyClick(&View, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(Text->selectionCount(), 1);
    int start = -1, end = -1;
    Text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 28);
    EXPECT_EQ(Text->cursorPosition(), 17);
}

TEST_F(MemoAccessibleTest, CountsTheTextAnewOnceTheLinesAreReplaced) {
    // Counting first would expose a total kept from the old lines, 28 instead of 5. The new text
    // is then asked for without LetViewsCatchUp, through the interface fetched in SetUp.
    ASSERT_EQ(Text->characterCount(), 28);
    View.Replace({"omega"});
    EXPECT_EQ(Text->characterCount(), 5);
    EXPECT_EQ(Text->text(0, -1), "omega");
    View.Append("psi");
    EXPECT_EQ(Text->text(0, -1), "omega\npsi");
}

} // namespace
