/*
 * Shows a store of text lines and lets the operator select, copy and save them. Changes go into
 * FLines at once and post one deferred CatchUp, which sets the scroll ranges, scrolls where FShow
 * asks and requests a repaint. Painting, hit testing and the scroll ranges share the layouts in
 * FLaidOut, which are made on demand. Layouts and selection are keyed by line numbers that stay
 * put when lines go from the front, while the scroll bar and the store count by index, so Numbered
 * converts between them. Whatever changes the view's width, font or wrapping must also forget the
 * layouts.
 */
#include "MemoView.h"

#include "Frames.h"
#include "MemoAccessible.h"
#include "RunGuarded.h"
#include "vcl/QtBridge.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The space between the frame and the text, as a plain-text editor leaves it.
constexpr int Margin = 4;
// How far a line is laid out when the view scrolls sideways, in widths of the view.
constexpr int ScreensWide = 3;

QString TextOf(std::string_view Line) {
    return ToQString(String(Line));
}

// The smallest advance of a visible character of the font, at least one pixel.
int NarrowestAdvance(const QFontMetrics& Metrics) {
    int narrowest = INT_MAX;
    // The control codes 0x7F to 0x9F are skipped, as are characters without an advance.
    // ShownLength divides by the result, so it must not be 0.
    for (int c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || c >= 0xA0) {
            const int advance = Metrics.horizontalAdvance(QChar(c));
            if (advance > 0)
                narrowest = std::min(narrowest, advance);
        }
    return narrowest == INT_MAX ? 1 : narrowest;
}

// A menu entry's caption as the title of the dialog it opens, without the ellipsis that says that
// it opens one.
QString DialogTitle(QString Caption) {
    if (Caption.endsWith("..."))
        Caption.chop(3);
    return Caption;
}

} // namespace

TMemoView::TMemoView() : FMenu(new QMenu(this)) {
    setFocusPolicy(Qt::StrongFocus);
    // The vertical bar counts lines, not pixels, so a single step is one line.
    verticalScrollBar()->setSingleStep(1);
    FMenu->setAttribute(Qt::WA_WindowPropagation); // in the window's font, as the rest of it
    FCopy = FMenu->addAction("Copy", [this] { CopySelection(); });
    FCopy->setShortcut(QKeySequence::Copy);
    FSelectAll = FMenu->addAction("Select All", [this] { SelectAll(); });
    FSelectAll->setShortcut(QKeySequence::SelectAll);
    FSaveAsSeparator = FMenu->addSeparator();
    FSaveAs = FMenu->addAction(QString(), [this] { SaveAs(); });
    SetSaveAs(String(), nullptr);
    for (QAction* action : FMenu->actions())
        action->setShortcutContext(Qt::WidgetShortcut); // the keys are the view's own, shown here
    MeasureFont();
}

void TMemoView::Append(const String& Line) {
    FLines.Add(Line);
    CatchUpLater(TShow::LastLine);
}

void TMemoView::Append(const TLastingLine& Line) {
    FLines.Add(Line);
    CatchUpLater(TShow::LastLine);
}

void TMemoView::Replace(const std::vector<String>& Lines) {
    TMemoLines lines;
    for (const String& line : Lines)
        lines.Add(line);
    Install(std::move(lines), TShow::FirstLine);
}

// Since is a count as AddedSoFar gives it; the lines added from there on are carried over behind
// the new ones. With Since 120, Gone() 20 and 103 lines held, first is 100 and the lines at 100 to
// 102 are kept. If lines past Since have already gone from the front, the clamp to 0 keeps all
// that are still held.
void TMemoView::Adopt(TMemoLines Lines, std::int64_t Since) {
    const std::int64_t first = std::max<std::int64_t>(Since - FLines.Gone(), 0);
    for (std::int64_t i = first; i < FLines.Count(); ++i)
        Lines.Add(FLines.Line(static_cast<int>(i)));
    Install(std::move(Lines), first < FLines.Count() ? TShow::LastLine : TShow::FirstLine);
}

// Lines and their numbers start afresh: what was laid out or selected goes with the old lines.
void TMemoView::Install(TMemoLines Lines, TShow Show) {
    FLines = std::move(Lines);
    ++FReplacements;
    ForgetLayouts();
    FAnchor = FCaret = -1;
    CatchUpLater(Show);
}

void TMemoView::SetWrapping(bool Wrap) {
    FWrap = Wrap;
    ForgetLayouts();
    CatchUpLater(TShow::AsItIs);
}

void TMemoView::SetSaveAs(const String& Caption, std::function<void(const String& Path)> Save) {
    FSaveAs->setText(ToQString(Caption));
    FSaveAs->setVisible(!Caption.empty());
    FSaveAsSeparator->setVisible(!Caption.empty());
    FSave = std::move(Save);
}

// With a text width of 400 and a narrowest advance of 3, a row takes 134 characters. A view 300
// high with rows of 15 has 21 rows, so a wrapped line is cut at 2814; without wrapping the cut is
// at 3 * 134 = 402. Both divisions round down, hence the added 1.
int TMemoView::ShownLength() const {
    // Rows of the narrowest characters: a line as tall as the view, or a few views wide.
    const int perRow = TextWidth() / Narrowest() + 1;
    const int rows = viewport()->height() / FRowHeight + 1;
    return perRow * (FWrap ? rows : ScreensWide);
}

// Requests made before the timer fires share one CatchUp. The last one that names a line decides
// where the view goes, and AsItIs leaves an earlier wish standing.
void TMemoView::CatchUpLater(TShow Show) {
    if (Show != TShow::AsItIs)
        FShow = Show;
    if (FCatchUpPosted)
        return;
    FCatchUpPosted = true;
    QTimer::singleShot(MsUntilNextFrame(FSinceCatchUp), Qt::PreciseTimer, this,
                       [this] { CatchUp(); });
}

void TMemoView::CatchUp() {
    FCatchUpPosted = false;
    FSinceCatchUp.start();
    // The ranges come first, because a scroll bar clamps its value to its range and would stop
    // short of a line just added.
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
    TellMemoLinesAdded(*this);
}

void TMemoView::UpdateScrollRanges() {
    QScrollBar* vertical = verticalScrollBar();
    const int top = TopOfLastPage();
    FLastPageTop = Numbered(top);
    vertical->setRange(0, top);
    vertical->setPageStep(std::max(1, (viewport()->height() - 2 * Margin) / FRowHeight));
    const int longest = FWrap ? -1 : FLines.Longest();
    const int widest = longest < 0 ? 0 : fontMetrics().horizontalAdvance(ShownText(longest));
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
    // Rounded up, so that a line's last row is not overlapped by the next line.
    return static_cast<int>(std::ceil(height));
}

QString TMemoView::ShownText(int Index) const {
    return TextOf(FLines.Line(Index).substr(0, static_cast<std::size_t>(ShownLength())));
}

// The reference stays valid while other lines are laid out, as a map does not move its entries,
// but not past KeepLaidOut or ForgetLayouts.
const TMemoView::TLaidOut& TMemoView::LaidOut(int Index) const {
    const auto [at, added] = FLaidOut.try_emplace(Numbered(Index));
    if (added) {
        at->second.Layout = std::make_unique<QTextLayout>();
        at->second.Height = LayOut(*at->second.Layout, ShownText(Index));
    }
    return at->second;
}

// The last page is kept because TopOfLastPage needs its heights at each catch-up. With First 10,
// End 40 and the last page from 970, none gone, the layouts below 10 and those from 40 to 969 are
// dropped.
void TMemoView::KeepLaidOut(int First, int End) {
    const std::int64_t keepFrom = std::min(Numbered(First), FLastPageTop);
    FLaidOut.erase(FLaidOut.begin(), FLaidOut.lower_bound(keepFrom));
    if (Numbered(End) < FLastPageTop)
        FLaidOut.erase(FLaidOut.lower_bound(Numbered(End)), FLaidOut.lower_bound(FLastPageTop));
}

void TMemoView::ForgetLayouts() {
    FLaidOut.clear();
}

// An empty text still lays out as one row, which gives the row height. Zeroing FNarrowest has it
// measured again for the new font.
void TMemoView::MeasureFont() {
    QTextLayout empty;
    FRowHeight = std::max(1, LayOut(empty, QString()));
    FNarrowest = 0;
}

// Measured when first needed: a font may change several times before the view is first shown,
// and measuring some 190 characters costs a millisecond or two each time.
int TMemoView::Narrowest() const {
    if (FNarrowest == 0)
        FNarrowest = NarrowestAdvance(fontMetrics());
    return FNarrowest;
}

int TMemoView::TopOfLastPage() const {
    const int room = viewport()->height() - 2 * Margin;
    int top = FLines.Count();
    for (int used = 0; top > 0; --top) {
        used += LaidOut(top - 1).Height;
        if (used > room)
            break;
    }
    // A last line taller than the view is shown from its top.
    return std::min(top, std::max(0, FLines.Count() - 1));
}

// Walks down from the first line shown. With rows of 15, a Y of 20 is past the first line's bottom
// at 19 and falls in the second. A Y above the view gives the first line shown, one below the text
// the last line, and an empty store gives -1.
int TMemoView::LineAt(int Y) const {
    int line = verticalScrollBar()->value();
    for (int bottom = Margin; line < FLines.Count() - 1; ++line) {
        bottom += LaidOut(line).Height;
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
    const int first = verticalScrollBar()->value();
    int top = Margin;
    int i = first;
    for (; i < FLines.Count() && top < viewport()->height(); ++i) {
        const TLaidOut& line = LaidOut(i);
        const bool selected = Selected(i);
        if (selected)
            painter.fillRect(QRect(0, top, viewport()->width(), line.Height),
                             palette().brush(QPalette::Highlight));
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        line.Layout->draw(&painter, QPointF(left, top));
        top += line.Height;
    }
    // Only now is it known which lines were in sight; i is one past the last one painted.
    KeepLaidOut(first, i);
}

void TMemoView::resizeEvent(QResizeEvent* Event) {
    QAbstractScrollArea::resizeEvent(Event);
    ForgetLayouts();
    QScrollBar* vertical = verticalScrollBar();
    // Asked before the ranges change, since a new maximum would make the comparison meaningless.
    const bool atLastLine = vertical->value() == vertical->maximum();
    UpdateScrollRanges();
    if (atLastLine)
        vertical->setValue(vertical->maximum());
}

void TMemoView::changeEvent(QEvent* Event) {
    QAbstractScrollArea::changeEvent(Event);
    if (Event->type() == QEvent::FontChange) {
        MeasureFont();
        ForgetLayouts();
        CatchUpLater(TShow::AsItIs);
    }
}

// The vertical distance is in lines, so the picture is painted anew instead of being shifted by
// pixels.
void TMemoView::scrollContentsBy(int, int) {
    viewport()->update();
}

void TMemoView::keyPressEvent(QKeyEvent* Event) {
    if (Event->matches(QKeySequence::SelectAll)) {
        SelectAll();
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
    const bool extend = (Event->modifiers() & Qt::ShiftModifier) && FAnchor >= 0;
    Select(extend ? FAnchor : Numbered(line), Numbered(line));
}

void TMemoView::mouseMoveEvent(QMouseEvent* Event) {
    if ((Event->buttons() & Qt::LeftButton) && FAnchor >= 0)
        Select(FAnchor, Numbered(LineAt(Event->position().toPoint().y())));
}

void TMemoView::contextMenuEvent(QContextMenuEvent* Event) {
    FCopy->setEnabled(FAnchor >= 0);
    FSelectAll->setEnabled(FLines.Count() > 0);
    FMenu->popup(Event->globalPos());
}

// The caret may lie before the anchor, after dragging upwards, so the two are put in order first.
bool TMemoView::Selected(int Index) const {
    const std::int64_t line = Numbered(Index);
    return FAnchor >= 0 && line >= std::min(FAnchor, FCaret) && line <= std::max(FAnchor, FCaret);
}

void TMemoView::Select(std::int64_t Anchor, std::int64_t Caret) {
    FAnchor = Anchor;
    FCaret = Caret;
    viewport()->update();
}

void TMemoView::SelectAll() {
    if (FLines.Count() > 0)
        Select(Numbered(0), Numbered(FLines.Count() - 1));
}

// Turns line numbers back into indexes of the store. With 50 lines gone and 40 to 60 selected, the
// numbers 50 to 60 are left, indexes 0 to 10. If the whole selection has gone, first exceeds last
// and the clipboard stays as it was.
void TMemoView::CopySelection() {
    if (FAnchor < 0)
        return;
    // Selected lines that have gone since are left out.
    const std::int64_t first = std::max(std::min(FAnchor, FCaret), Numbered(0));
    const std::int64_t last = std::max(FAnchor, FCaret);
    if (first <= last)
        FClipboard.Copy(FLines, static_cast<int>(first - FLines.Gone()),
                        static_cast<int>(last - FLines.Gone()));
}

void TMemoView::SaveAs() {
    // Qt's own dialog, the same on every desktop. Its loop serves what other threads hand over
    // while the operator chooses, as any modal loop does.
    const QString path =
        QFileDialog::getSaveFileName(this, DialogTitle(FSaveAs->text()), QString(), QString(),
                                     nullptr, QFileDialog::DontUseNativeDialog);
    // The path is empty when the operator cancels the dialog.
    if (!path.isEmpty())
        RunGuarded([&] { FSave(FromQString(path)); });
}
