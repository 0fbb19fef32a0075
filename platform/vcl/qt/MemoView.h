// The widget of a memo: a multi-line text box that holds its lines in a compact store and lays
// out only the lines in sight, each once while it stays in sight, so that adding a line costs the
// same however long the text is. Of a long line it lays out only what fits the view (a few
// screens wide when it scrolls sideways), so that a line of megabytes paints as fast as a short
// one; the whole line stays in the store and is what Copy gives.
// It looks like a text box with its frame, base colour and margins; it scrolls by whole lines and
// follows the last line as lines are added; long lines wrap unless it scrolls sideways. The
// operator reads it: selects lines with the mouse (Shift extends), all lines with Ctrl+A, and
// copies them with Ctrl+C, or does both from its context menu (ClipboardLines.h: many lines reach
// the clipboard a moment later); the text is changed only through the memo's Lines. The menu can
// also offer to save the lines to a file the operator picks.
//
// A change of the lines is in the store at once; the scroll bars and the picture catch up once the
// window's thread is back in its event loop, at most once a displayed frame, so a burst of lines
// costs one layout and one paint.
#pragma once

#include "ClipboardLines.h"
#include "LinesLoading.h"
#include "MemoLines.h"
#include "vcl/System.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTextLayout;

class TMemoView : public QAbstractScrollArea, public TLoadingTarget {
public:
    TMemoView();

    const TMemoLines& Lines() const { return FLines; }
    // Adds a line at the end; the view then shows the last line.
    void Append(const String& Line);
    // The same for a lasting line, which the store keeps as its number.
    void Append(const TLastingLine& Line);
    // Replaces the lines; the view then shows the first line.
    void Replace(const std::vector<String>& Lines);
    std::int64_t AddedSoFar() const override { return FLines.Gone() + FLines.Count(); }
    void Adopt(TMemoLines Lines, std::int64_t Since) override;
    // How often the lines have been replaced, so that a reader of positions knows to count anew.
    std::uint64_t Replacements() const { return FReplacements; }
    // The selected lines run from the anchor to the caret, numbered as AddedSoFar counts (the
    // store's Gone() + index); both are -1 when none is selected.
    std::int64_t SelectionAnchor() const { return FAnchor; }
    std::int64_t SelectionCaret() const { return FCaret; }
    void SetWrapping(bool Wrap);
    // The context menu's entry that asks for a file and hands its path to Save; an empty caption
    // leaves the entry out.
    void SetSaveAs(const String& Caption, std::function<void(const String& Path)> Save);
    // The most characters of one line that the view lays out at its present size and font.
    int ShownLength() const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void scrollContentsBy(int Dx, int Dy) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    enum class TShow { AsItIs, FirstLine, LastLine };

    // A line laid out for painting, and its height.
    struct TLaidOut {
        std::unique_ptr<QTextLayout> Layout;
        int Height;
    };

    void Install(TMemoLines Lines, TShow Show);
    void CatchUpLater(TShow Show);
    void CatchUp();
    void UpdateScrollRanges();
    // Lays out a line's text in rows as wide as the view (one row without wrapping); its height.
    int LayOut(QTextLayout& Layout, const QString& Text) const;
    // The line of index Index laid out; laid out once while it stays in sight or on the last page.
    const TLaidOut& LaidOut(int Index) const;
    // Lets go of the layouts of lines outside [First, End) and the last page.
    void KeepLaidOut(int First, int End);
    void ForgetLayouts();
    void MeasureFont();
    int Narrowest() const;
    QString ShownText(int Index) const;
    // The first line shown when the last line sits at the bottom.
    int TopOfLastPage() const;
    int LineAt(int Y) const;
    int TextWidth() const;
    std::int64_t Numbered(int Index) const { return FLines.Gone() + Index; }
    bool Selected(int Index) const;
    void Select(std::int64_t Anchor, std::int64_t Caret);
    void SelectAll();
    void CopySelection();
    // Asks the operator for a file and hands its path to the save; a failure of the save is shown
    // the platform's way.
    void SaveAs();

    TMemoLines FLines;
    bool FWrap = true;
    bool FCatchUpPosted = false;
    std::uint64_t FReplacements = 0;
    TShow FShow = TShow::AsItIs;
    QElapsedTimer FSinceCatchUp;
    // Lines are numbered as Numbered does, so that a number stays with its line as old lines go.
    mutable std::map<std::int64_t, TLaidOut> FLaidOut;
    std::int64_t FLastPageTop = 0;
    int FRowHeight = 1;
    mutable int FNarrowest = 0; // the narrowest character of the font in pixels; 0: not yet known
    std::int64_t FAnchor = -1;  // the selected lines run from FAnchor to FCaret; -1: none
    std::int64_t FCaret = -1;
    QMenu* FMenu;
    QAction* FCopy;
    QAction* FSelectAll;
    QAction* FSaveAsSeparator;
    QAction* FSaveAs;
    std::function<void(const String& Path)> FSave;
    TClipboardLines FClipboard;
};
