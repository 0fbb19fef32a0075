/*
 * Paints the memo's lines straight from their store and lets whole lines be selected and copied.
 * Changes reach the store at once, while scroll ranges and repainting wait for one posted CatchUp,
 * however many changes come before it runs. The vertical scroll bar counts lines, not pixels: its
 * value is the index of the line at the top, and both painting and finding the line under the
 * mouse lay out downwards from there.
 */
#include "MemoView.h"

#include "vcl/QtBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The space between the frame and the text, as a plain-text editor leaves it.
constexpr int Margin = 4;

QString TextOf(std::string_view Line) {
    return ToQString(String(Line));
}

} // namespace

TMemoView::TMemoView() {
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(1);
}

void TMemoView::Append(const String& Line) {
    FLines.Add(Line);
    CatchUpLater(TShow::LastLine);
}

void TMemoView::Replace(const std::vector<String>& Lines) {
    FLines.Clear();
    for (const String& line : Lines)
        FLines.Add(line);
    // -1 means no selection; the old indices could point past the end of the new lines.
    FAnchor = FCaret = -1;
    CatchUpLater(TShow::FirstLine);
}

void TMemoView::SetWrapping(bool Wrap) {
    FWrap = Wrap;
    CatchUpLater(TShow::AsItIs);
}

void TMemoView::CatchUpLater(TShow Show) {
    // AsItIs never overrides a waiting wish: an Append followed by SetWrapping still scrolls to
    // the last line.
    if (Show != TShow::AsItIs)
        FShow = Show;
    if (FCatchUpPosted)
        return;
    FCatchUpPosted = true;
    // With this as the timer's context, the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this] { CatchUp(); });
}

void TMemoView::CatchUp() {
    FCatchUpPosted = false;
    // The ranges come first, since a scroll bar clamps its value to its range and maximum() would
    // still be that of the old lines.
    UpdateScrollRanges();
    QScrollBar* vertical = verticalScrollBar();
    if (FShow == TShow::LastLine)
        vertical->setValue(vertical->maximum());
    if (FShow == TShow::FirstLine) {
        vertical->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    FShow = TShow::AsItIs;
    viewport()->update();
}

void TMemoView::UpdateScrollRanges() {
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, TopOfLastPage());
    vertical->setPageStep(std::max(1, (viewport()->height() - 2 * Margin) / RowHeight()));
    // Only the line that Longest() names is measured, which spares laying out the whole log;
    // wrapped lines need no sideways scrolling.
    const int longest = FLines.Longest();
    const int widest =
        FWrap || longest < 0 ? 0 : fontMetrics().horizontalAdvance(TextOf(FLines.Line(longest)));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, widest - TextWidth()));
    horizontal->setPageStep(TextWidth());
    horizontal->setSingleStep(fontMetrics().averageCharWidth());
}

int TMemoView::LayOut(QTextLayout& Layout, const QString& Text) const {
    Layout.setText(Text);
    Layout.setFont(font());
    QTextOption option;
    option.setWrapMode(FWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    Layout.setTextOption(option);
    Layout.beginLayout();
    qreal height = 0;
    for (QTextLine row = Layout.createLine(); row.isValid(); row = Layout.createLine()) {
        row.setLeadingIncluded(true); // rows as far apart as in a plain-text editor
        row.setLineWidth(TextWidth());
        row.setPosition(QPointF(0, height));
        height += row.height();
    }
    Layout.endLayout();
    // Rounded up to whole pixels, so that the next line starts clear of this one.
    return static_cast<int>(std::ceil(height));
}

int TMemoView::LineHeight(int Index) const {
    QTextLayout layout;
    return LayOut(layout, TextOf(FLines.Line(Index)));
}

// An empty text still lays out as one row, which gives the height of a row in the current font.
int TMemoView::RowHeight() const {
    QTextLayout layout;
    return LayOut(layout, QString());
}

int TMemoView::TopOfLastPage() const {
    const int room = viewport()->height() - 2 * Margin;
    int top = FLines.Count();
    for (int used = 0; top > 0; --top) {
        used += LineHeight(top - 1);
        if (used > room)
            break;
    }
    // A last line taller than the view is shown from its top.
    return std::min(top, std::max(0, FLines.Count() - 1));
}

int TMemoView::LineAt(int Y) const {
    int line = verticalScrollBar()->value();
    for (int bottom = Margin; line < FLines.Count() - 1; ++line) {
        bottom += LineHeight(line);
        if (Y < bottom)
            break;
    }
    return std::min(line, FLines.Count() - 1);
}

int TMemoView::TextWidth() const {
    return std::max(1, viewport()->width() - 2 * Margin);
}

void TMemoView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int left = Margin - horizontalScrollBar()->value();
    QTextLayout layout;
    int top = Margin;
    for (int i = verticalScrollBar()->value(); i < FLines.Count() && top < viewport()->height();
         ++i) {
        const int height = LayOut(layout, TextOf(FLines.Line(i)));
        const bool selected = Selected(i);
        if (selected)
            painter.fillRect(QRect(0, top, viewport()->width(), height),
                             palette().brush(QPalette::Highlight));
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        layout.draw(&painter, QPointF(left, top));
        top += height;
    }
}

void TMemoView::resizeEvent(QResizeEvent* Event) {
    QAbstractScrollArea::resizeEvent(Event);
    QScrollBar* vertical = verticalScrollBar();
    // Asked before the ranges change, as afterwards the old value could no longer tell whether the
    // view stood at the end.
    const bool atLastLine = vertical->value() == vertical->maximum();
    UpdateScrollRanges();
    if (atLastLine)
        vertical->setValue(vertical->maximum());
}

void TMemoView::changeEvent(QEvent* Event) {
    QAbstractScrollArea::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        CatchUpLater(TShow::AsItIs);
}

void TMemoView::scrollContentsBy(int, int) {
    // The bar moves in lines of differing heights, so its step is no pixel distance to shift by;
    // everything is repainted.
    viewport()->update();
}

void TMemoView::keyPressEvent(QKeyEvent* Event) {
    if (Event->matches(QKeySequence::SelectAll)) {
        if (FLines.Count() > 0)
            Select(0, FLines.Count() - 1);
        return;
    }
    if (Event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    QAbstractScrollArea::keyPressEvent(Event);
}

void TMemoView::mousePressEvent(QMouseEvent* Event) {
    const int line = LineAt(Event->position().toPoint().y());
    if (Event->button() != Qt::LeftButton || line < 0) {
        QAbstractScrollArea::mousePressEvent(Event);
        return;
    }
    // Shift keeps the anchor and moves only the caret, so a selection can grow, shrink or turn
    // round its first line.
    const bool extend = (Event->modifiers() & Qt::ShiftModifier) && FAnchor >= 0;
    Select(extend ? FAnchor : line, line);
}

void TMemoView::mouseMoveEvent(QMouseEvent* Event) {
    if ((Event->buttons() & Qt::LeftButton) && FAnchor >= 0)
        Select(FAnchor, LineAt(Event->position().toPoint().y()));
}

bool TMemoView::Selected(int Index) const {
    return FAnchor >= 0 && Index >= std::min(FAnchor, FCaret) && Index <= std::max(FAnchor, FCaret);
}

void TMemoView::Select(int Anchor, int Caret) {
    FAnchor = Anchor;
    FCaret = Caret;
    viewport()->update();
}

void TMemoView::CopySelection() const {
    if (FAnchor < 0)
        return;
    const int first = std::min(FAnchor, FCaret);
    QString text;
    for (int i = first; i <= std::max(FAnchor, FCaret); ++i) {
        if (i > first)
            text += '\n';
        text += TextOf(FLines.Line(i));
    }
    QGuiApplication::clipboard()->setText(text);
}
