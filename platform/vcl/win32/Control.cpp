// The controls on Windows: what a change of a control does to its window.
#include "ControlWidget.h"
#include "GroupWindow.h"
#include "ShownCaption.h"
#include "WinText.h"
#include "vcl/Controls.h"

void ControlWidget::SetParent(TWinWindow& Widget, TWinWindow* Parent) {
    Widget.SetParentWindow(Parent);
    if (auto* group = dynamic_cast<TGroupWindow*>(Parent))
        group->KeepFrameBehind();
}

void ControlWidget::SetEnabled(TWinWindow& Widget, bool Enabled) {
    Widget.SetEnabled(Enabled);
}

// A disabled window keeps the focus on Windows, and the dialog keys would move it on to a control
// the operator never chose; the form itself takes it instead, so that no control has it.
void ControlWidget::DropFocusWithin(TWinWindow& Widget) {
    HWND focused = GetFocus();
    HWND window = Widget.Handle();
    if (focused && (focused == window || IsChild(window, focused)))
        SetFocus(GetAncestor(window, GA_ROOT));
}

void ControlWidget::Update(TWinWindow& Widget) {
    Widget.Invalidate();
}

// Windows' accessibility (MSAA) names a window by its text: a native control by its caption, which
// it shows; a child window of the layer's own class shows no text, so its text is its name.
void ControlWidget::SetAccessibleName(TWinWindow& Widget, const String& Name) {
    HWND window = Widget.Handle();
    const auto ownProcedure = reinterpret_cast<ULONG_PTR>(&TWinWindow::OwnWindowProc);
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) &&
        GetClassLongPtrW(window, GCLP_WNDPROC) == ownProcedure)
        Widget.SetText(Name);
}

void ControlWidget::Destroy(TWinWindow* Widget) {
    delete Widget;
}

void TControl::SetWidget(TWinWindow* Widget) {
    FWidget = Widget;
    BoundsChanged();
    FWidget->SetEnabled(FEnabled);
    ColorChanged();
    FontChanged();
}

void TControl::BoundsChanged() {
    if (!FWidget)
        return;
    FWidget->SetGeometry(FLeft, FTop, FWidth, FHeight); // repaints what it uncovers and covers
    if (UpdateShownCaption())
        CaptionChanged();
}

bool TControl::UpdateShownCaption() {
    const std::size_t length =
        FWidget ? ShownCaptionLength(FCaption, FWidget->FontHandle(), FWidth) : FCaption.size();
    if (length == FShownCaptionLength)
        return false;
    FShownCaptionLength = length;
    return true;
}

void TControl::VisibleChanged() {
    if (FWidget)
        FWidget->SetShown(FVisible && FParent);
}

namespace {

// A window's colours also show in the native parts inside it (a group's frame and buttons).
void RepaintWithChildren(const TWinWindow& Widget) {
    RedrawWindow(Widget.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

} // namespace

// A control of its parent's colour has taken that colour (ParentColorChanged), so it shows the
// parent's background either way.
void TControl::ColorChanged() {
    if (!FWidget)
        return;
    FWidget->SetColors(FColor, FFont->Color());
    RepaintWithChildren(*FWidget);
}

// The font's colour is the text's; a disabled native control keeps Windows' greyed text.
void TControl::FontChanged() {
    if (!FWidget)
        return;
    FWidget->SetFont(*FFont);
    FWidget->SetColors(FColor, FFont->Color());
    RepaintWithChildren(*FWidget);
    if (UpdateShownCaption())
        CaptionChanged();
}

void TControl::Repaint() {
    if (FWidget)
        FWidget->RepaintNow();
}
