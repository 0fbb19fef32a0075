/*
 * Answers a screen reader's questions about the memo by turning character offsets into lines and
 * back through TMemoText. Text queries go through Text(), which first catches the counts up with
 * the view's lines, so an answer fits the lines held at that moment. The view's selection uses
 * line numbers that run on as lines go from the front, while an index counts from the first held
 * line; Gone() is the difference. Notices of new lines keep their own record of what has been
 * told, apart from the counting.
 */
#include "MemoAccessible.h"

#include "MemoView.h"

#include <QAccessibleTextInsertEvent>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace {

// The most characters that one notice of new lines carries: the end of what came.
constexpr int MostToldCharacters = 4096;

std::optional<QTextBoundaryFinder::BoundaryType> FinderType(QAccessible::TextBoundaryType Type) {
    switch (Type) {
    case QAccessible::CharBoundary:
        return QTextBoundaryFinder::Grapheme;
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        // Without a finder type, textAtOffset takes the whole line as the item.
        return std::nullopt; // a line, a paragraph (a line of the log) or the whole text
    }
}

} // namespace

TMemoAccessible::TMemoAccessible(TMemoView& View)
    : QAccessibleWidget(&View, QAccessible::EditableText) {}

TMemoView& TMemoAccessible::View() const {
    return *static_cast<TMemoView*>(widget());
}

const TMemoText& TMemoAccessible::Text() const {
    const std::uint64_t replacements = View().Replacements();
    // A changed replacement count makes CatchUp start over, since line numbers alone need not show
    // that the lines behind them are different ones.
    FText.CatchUp(View().Lines(), replacements != FCountedReplacements);
    FCountedReplacements = replacements;
    return FText;
}

void* TMemoAccessible::interface_cast(QAccessible::InterfaceType Type) {
    if (Type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
}

QAccessible::State TMemoAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

bool TMemoAccessible::SelectedLines(int& First, int& Last) const {
    const TMemoLines& lines = View().Lines();
    const std::int64_t anchor = View().SelectionAnchor();
    const std::int64_t caret = View().SelectionCaret();
    if (anchor < 0)
        return false;
    // The selection is cut to the held lines. With Gone() 100, Count() 50, anchor 90 and caret
    // 120, first is 100 and last 120, so the indexes are 0 and 20. With both ends below 100, last
    // comes before first and the answer is false.
    const std::int64_t first = std::max(std::min(anchor, caret), lines.Gone());
    const std::int64_t last = std::min(std::max(anchor, caret), lines.Gone() + lines.Count() - 1);
    First = static_cast<int>(first - lines.Gone());
    Last = static_cast<int>(last - lines.Gone());
    return first <= last;
}

void TMemoAccessible::selection(int SelectionIndex, int* StartOffset, int* EndOffset) const {
    *StartOffset = *EndOffset = 0;
    int first = 0, last = 0;
    if (SelectionIndex != 0 || !SelectedLines(first, last))
        return;
    // The end lies before the last selected line's break, which Utf16Length does not count.
    const TMemoLines& lines = View().Lines();
    *StartOffset = Text().LineStart(lines, first);
    *EndOffset = Text().LineStart(lines, last) + Utf16Length(lines.Line(last));
}

int TMemoAccessible::selectionCount() const {
    int first = 0, last = 0;
    return SelectedLines(first, last) ? 1 : 0;
}

int TMemoAccessible::cursorPosition() const {
    const TMemoLines& lines = View().Lines();
    // A caret whose line has gone from the front falls back to the last line; with no lines at all
    // the position is 0.
    const std::int64_t caret = View().SelectionCaret() - lines.Gone();
    const int line = caret >= 0 && caret < lines.Count() ? static_cast<int>(caret)
                                                         : std::max(lines.Count() - 1, 0);
    return Text().LineStart(lines, line);
}

QString TMemoAccessible::text(int StartOffset, int EndOffset) const {
    return Text().Text(View().Lines(), StartOffset, EndOffset);
}

int TMemoAccessible::characterCount() const {
    return Text().Length(View().Lines());
}

QString TMemoAccessible::textAtOffset(int Offset, QAccessible::TextBoundaryType Type,
                                      int* StartOffset, int* EndOffset) const {
    *StartOffset = *EndOffset = -1;
    const TMemoLines& lines = View().Lines();
    const int length = Text().Length(lines);
    // An offset of -1 stands for the end of the text, and the end itself is accepted below as a
    // place in the last line.
    if (Offset == -1)
        Offset = length;
    if (lines.Count() == 0 || Offset < 0 || Offset > length)
        return QString();
    if (Type == QAccessible::NoBoundary) {
        *StartOffset = 0;
        *EndOffset = length;
        return text(0, length);
    }
    const std::optional<QTextBoundaryFinder::BoundaryType> finderType = FinderType(Type);
    // No character starts at the very end, whereas a line asked for there is still the last one.
    if (Type == QAccessible::CharBoundary && Offset == length)
        return QString();
    // Every item lies within one line, its break included.
    const int index = Text().LineAt(lines, Offset);
    const int lineStart = Text().LineStart(lines, index);
    const int lineEnd = index + 1 < lines.Count() ? Text().LineStart(lines, index + 1) : length;
    const QString line = text(lineStart, lineEnd);
    int from = 0;
    int to = static_cast<int>(line.size());
    if (finderType) {
        // Goes back to the item's start unless already at a boundary, then on to the next one. For
        // the word at offset 7 in the lines "ab cd" and "ef", the line starts at 6, the finder
        // moves from 1 back to 0 and on to 2, and the item runs from 6 to 8.
        QTextBoundaryFinder finder(*finderType, line);
        finder.setPosition(Offset - lineStart);
        if (!finder.isAtBoundary())
            finder.toPreviousBoundary();
        from = static_cast<int>(std::max<qsizetype>(finder.position(), 0));
        const qsizetype next = finder.toNextBoundary();
        // With no further boundary the item runs to the line's end.
        to = next < 0 ? to : static_cast<int>(next);
    }
    *StartOffset = lineStart + from;
    *EndOffset = lineStart + to;
    return line.mid(from, to - from);
}

QString TMemoAccessible::textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type,
                                          int* StartOffset, int* EndOffset) const {
    int start = -1, end = -1;
    textAtOffset(Offset, Type, &start, &end);
    // Nothing comes before a start of 0, and -1 means that no item was found; otherwise the
    // character just before the start leads to the previous item.
    if (start <= 0) {
        *StartOffset = *EndOffset = -1;
        return QString();
    }
    return textAtOffset(start - 1, Type, StartOffset, EndOffset);
}

QString TMemoAccessible::textAfterOffset(int Offset, QAccessible::TextBoundaryType Type,
                                         int* StartOffset, int* EndOffset) const {
    int start = -1, end = -1;
    textAtOffset(Offset, Type, &start, &end);
    if (end < 0 || end >= characterCount()) {
        *StartOffset = *EndOffset = -1;
        return QString();
    }
    // An item's end is exclusive, so it is the offset at which the next one starts.
    return textAtOffset(end, Type, StartOffset, EndOffset);
}

QString TMemoAccessible::attributes(int, int* StartOffset, int* EndOffset) const {
    *StartOffset = 0; // one plain run: the text has no attributes of its own
    *EndOffset = characterCount();
    return QString();
}

void TMemoAccessible::TellNewLines() {
    const TMemoLines& lines = View().Lines();
    const TMemoText& text = Text();
    const bool replaced = View().Replacements() != FToldReplacements;
    const std::int64_t end = lines.Gone() + lines.Count();
    const std::int64_t first = replaced ? lines.Gone() : std::max(FToldEnd, lines.Gone());
    // The record moves on before the early return, so a replacement that left no lines is not
    // taken for a new one next time.
    FToldReplacements = View().Replacements();
    FToldEnd = end;
    if (first >= end)
        return;
    // From the break that ends the line before the new ones, or from the start.
    const int index = static_cast<int>(first - lines.Gone());
    // The last line has no break, so the break before new lines is itself new text: when "cd"
    // follows "ab", the length is 5, the new line starts at 3, and the notice runs from 2. For a
    // long addition the limit decides: at length 10000 it starts no earlier than 5904.
    const int length = text.Length(lines);
    const int from =
        std::max(index > 0 ? text.LineStart(lines, index) - 1 : 0, length - MostToldCharacters);
    QAccessibleTextInsertEvent event(&View(), from, text.Text(lines, from, length));
    QAccessible::updateAccessibility(&event);
}

void TellMemoLinesAdded(TMemoView& View) {
    // Asked first, so that no interface is made and no line counted while nobody listens.
    if (!QAccessible::isActive())
        return;
    // A new interface has told nothing yet, so its first notice reaches back to the first held
    // line, within the limit.
    if (auto* memo = dynamic_cast<TMemoAccessible*>(QAccessible::queryAccessibleInterface(&View)))
        memo->TellNewLines();
}
