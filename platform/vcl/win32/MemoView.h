// The widget of a memo on Windows: a window of the layer's class that paints its lines itself
// from a compact store, as the Qt backend's view does (qt/MemoView.h), and lays out only the lines
// in sight and of a long line only what fits the view (a few widths of it when it scrolls
// sideways), so that a line of megabytes paints as fast as a short one.
// It has a sunken frame and the memo's colour; it scrolls by whole lines (bar, wheel, arrows and
// page keys) and follows the last line as lines are added; long lines wrap at a blank (anywhere
// when a word is wider than the view) unless it scrolls sideways. The operator selects lines with
// the mouse (Shift extends), all lines with Ctrl+A, and copies them with Ctrl+C (Ctrl+Insert), or
// does both from its context menu (right click, Shift+F10, the menu key), which can also offer to
// save the lines to a file the operator picks. It takes the focus; Tab moves it on.
//
// A change of the lines is in the store at once; the scroll bars and the picture catch up from
// the window's message loop, at most once a displayed frame, so a burst of lines costs one layout
// and one paint.
#pragma once

#include "ClipboardLines.h"
#include "LinesLoading.h"
#include "MemoLines.h"
#include "WinWindow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TMemoView : public TWinWindow, public TLoadingTarget {
public:
    // The context menu's entries.
    enum TCommand : UINT { cmCopy = 1, cmSelectAll, cmSaveAs };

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
    // The selected lines run from the anchor to the caret, numbered as AddedSoFar counts; both
    // are -1 when none is selected.
    std::int64_t SelectionAnchor() const { return FAnchor; }
    std::int64_t SelectionCaret() const { return FCaret; }
    // The bars shown (always, as the Qt view shows them); without a horizontal one, lines wrap.
    void SetScrollBars(bool Horizontal, bool Vertical);
    // The context menu's entry that asks for a file and hands its path to Save; an empty caption
    // leaves the entry out.
    void SetSaveAs(const String& Caption, std::function<void(const String& Path)> Save);
    // Does what the context menu's entry Command does.
    void RunCommand(TCommand Command);
    // Whether the bars and the picture are yet to catch up with a change.
    bool CatchUpPending() const { return FCatchUpPosted; }
    // The index of the first line in sight.
    int TopLine() const { return FTop; }
    // The most characters of one line that the view lays out at its present size and font.
    int ShownLength() const;

protected:
    std::optional<LRESULT> HandleMessage(UINT Message, WPARAM W, LPARAM L) override;

private:
    enum class TShow { AsItIs, FirstLine, LastLine };

    // A row of a line laid out: where it starts in the line's shown text and how long it is.
    struct TRow {
        std::size_t Start;
        std::size_t Length;
    };
    // A line laid out for painting: its shown text in UTF-16 and its rows.
    struct TLaidOut {
        std::wstring Text;
        std::vector<TRow> Rows;
    };

    void Install(TMemoLines Lines, TShow Show);
    void CatchUpLater(TShow Show);
    void CatchUp();
    void UpdateScrollRanges();
    const TLaidOut& LaidOut(int Index) const;
    int HeightOf(int Index) const;
    // Lets go of the layouts of lines outside [First, End) and the last page.
    void KeepLaidOut(int First, int End);
    // Measures the font anew when it is not the one measured last.
    void MeasureFont() const;
    int Narrowest() const;
    std::wstring ShownText(int Index) const;
    int TopOfLastPage() const;
    int LineAt(int Y) const;
    RECT ClientArea() const;
    int TextWidth() const;
    int PageLines() const;
    std::int64_t Numbered(int Index) const { return FLines.Gone() + Index; }
    bool Selected(int Index) const;
    void Select(std::int64_t Anchor, std::int64_t Caret);
    void SelectAll();
    void CopySelection();
    void SaveAs();
    void ScrollTo(int Top, int Left);
    void Paint();
    void PaintLine(HDC Context, const TLaidOut& Line, int Top, bool Selected) const;
    bool KeyDown(WPARAM Key);
    void Wheel(int Delta);
    void ScrollByBar(int Bar, int Request);
    void ShowContextMenu(LPARAM At);

    TMemoLines FLines;
    bool FWrap = true;
    bool FHorizontalBar = false;
    bool FVerticalBar = false;
    bool FCatchUpPosted = false;
    ULONGLONG FLastCatchUp = 0; // 0: none yet
    TShow FShow = TShow::AsItIs;
    int FTop = 0;    // the first line in sight, as the vertical bar's position
    int FTopMax = 0; // the first line in sight when the last one is at the bottom
    int FLeft = 0;   // pixels scrolled sideways
    int FLeftMax = 0;
    int FWheel = 0; // the wheel's turn not yet scrolled, in WHEEL_DELTA's units
    // Lines are numbered as Numbered does, so that a number stays with its line as old lines go.
    mutable std::map<std::int64_t, TLaidOut> FLaidOut;
    std::int64_t FLastPageTop = 0;
    mutable HFONT FMeasured = nullptr; // the font the row height and the narrowest are of
    mutable bool FMeasuredOnce = false;
    mutable int FRowHeight = 1;
    mutable int FAverageWidth = 1;
    mutable int FNarrowest = 0; // 0: not yet known
    std::int64_t FAnchor = -1;
    std::int64_t FCaret = -1;
    String FSaveAsCaption;
    std::function<void(const String& Path)> FSave;
    TClipboardLines FClipboard;
};
