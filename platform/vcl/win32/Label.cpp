// The label on Windows: a STATIC of one line, in the label's colours (its parent's when
// ParentColor). It does not wrap, as the Qt side's does not: a caption wider than the label is cut.
#include "FontMeasure.h"
#include "WinText.h"
#include "WinWindow.h"
#include "vcl/StdCtrls.h"

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
    SetWidget(new TWinWindow(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX));
}

void TLabel::SetAutoSize(bool Value) {
    FAutoSize = Value;
    AdjustBounds();
}

void TLabel::CaptionChanged() {
    Widget()->SetText(ShownCaption());
    AdjustBounds();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    if (!FAutoSize)
        return;
    const SIZE size = TFontMeasure(Widget()->FontHandle()).Extent(ToWide(Caption()));
    SetBounds(Left(), Top(), size.cx, size.cy);
}
