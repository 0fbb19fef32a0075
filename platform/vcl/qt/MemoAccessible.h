// The memo's view as a screen reader sees it: read-only text of many lines, the lines of its store
// each ended by a break, with the view's selected lines as the selection and the caret at the
// start of the line the operator selected last (of the last line when none is selected). Every
// query looks at the lines it needs only (TMemoText), so it holds the window's thread briefly
// however long the log is. New lines are told at the view's catch-up, once for all that came,
// with at most the last few thousand characters they brought; lines that go from the front at the
// store's cap, and the lines of a replaced text, are not told as removed (their text is gone by
// then), and a screen reader asks anew when it needs them.
#pragma once

#include "MemoText.h"

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

#include <cstdint>

class TMemoView;

class TMemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TMemoAccessible(TMemoView& View);

    void* interface_cast(QAccessible::InterfaceType Type) override;
    QAccessible::State state() const override;
    // The text is the whole of it: the view's scroll bars and inside are not shown as parts.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    void selection(int SelectionIndex, int* StartOffset, int* EndOffset) const override;
    int selectionCount() const override;
    // The operator selects in the view; a screen reader reads the selection but does not set it.
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int) override {}
    // The text interface's text(start, end) beside the widget's text(kind), which stays in sight.
    using QAccessibleWidget::text;
    QString text(int StartOffset, int EndOffset) const override;
    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type, int* StartOffset,
                             int* EndOffset) const override;
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Type, int* StartOffset,
                            int* EndOffset) const override;
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Type, int* StartOffset,
                         int* EndOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int Offset, int* StartOffset, int* EndOffset) const override;

    // Sends a screen reader the text of the lines added since it was last told.
    void TellNewLines();

private:
    TMemoView& View() const;
    // The lines' positions, counted up to the view's lines now.
    const TMemoText& Text() const;
    // The first and last selected lines still held, as indexes; false when none.
    bool SelectedLines(int& First, int& Last) const;

    mutable TMemoText FText;
    mutable std::uint64_t FCountedReplacements = 0;
    std::uint64_t FToldReplacements = 0;
    std::int64_t FToldEnd = 0; // the lines before this number have been told
};

// Has the view's interface tell a screen reader, when one is there, of the lines added since it
// was last told.
void TellMemoLinesAdded(TMemoView& View);
