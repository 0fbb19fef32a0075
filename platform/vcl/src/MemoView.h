// The widget of a memo: a multi-line text box that holds its lines in a compact store and lays
// out only the lines in sight, so that adding a line costs the same however long the text is.
// It looks like a text box with its frame, base colour and margins; it scrolls by whole lines and
// follows the last line as lines are added; long lines wrap unless it scrolls sideways. The
// operator reads it: selects lines with the mouse (Shift extends), all lines with Ctrl+A, and
// copies them with Ctrl+C; the text is changed only through the memo's Lines.
//
// A change of the lines is in the store at once; the scroll bars and the picture catch up once the
// window's thread is back in its event loop, so a burst of lines costs one layout and one paint.
#pragma once

#include "MemoLines.h"
#include "vcl/System.h"

#include <QAbstractScrollArea>

#include <vector>

class QTextLayout;

class TMemoView : public QAbstractScrollArea {
public:
    TMemoView();

    const TMemoLines& Lines() const { return FLines; }
    // Adds a line at the end; the view then shows the last line.
    void Append(const String& Line);
    // Replaces the lines; the view then shows the first line.
    void Replace(const std::vector<String>& Lines);
    void SetWrapping(bool Wrap);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void scrollContentsBy(int Dx, int Dy) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

private:
    enum class TShow { AsItIs, FirstLine, LastLine };

    void CatchUpLater(TShow Show);
    void CatchUp();
    void UpdateScrollRanges();
    // Lays out a line's text in rows as wide as the view (one row without wrapping); its height.
    int LayOut(QTextLayout& Layout, const QString& Text) const;
    int LineHeight(int Index) const;
    int RowHeight() const;
    // The first line shown when the last line sits at the bottom.
    int TopOfLastPage() const;
    int LineAt(int Y) const;
    int TextWidth() const;
    bool Selected(int Index) const;
    void Select(int Anchor, int Caret);
    void CopySelection() const;

    TMemoLines FLines;
    bool FWrap = true;
    bool FCatchUpPosted = false;
    TShow FShow = TShow::AsItIs;
    int FAnchor = -1; // the selected lines run from FAnchor to FCaret; -1: none
    int FCaret = -1;
};
