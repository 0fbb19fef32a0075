// The check box on Windows: a BUTTON that the operator toggles; a click runs no OnClick, as on
// the Qt side, but every change of the state runs OnChange. Once grayed is used the box has three
// states, which a click takes in Qt's order (unchecked, grayed, checked), so it is of style
// BS_3STATE and steps them itself.
#include "CommandWindow.h"
#include "vcl/StdCtrls.h"

namespace {

bool HasThreeStates(const TWinWindow& Box) {
    return (GetWindowLongPtrW(Box.Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_3STATE;
}

} // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetWidget(new TCommandWindow(L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, [this](WORD Code) {
        static constexpr TCheckBoxState next[] = {cbGrayed, cbUnchecked, cbChecked};
        if (Code != BN_CLICKED)
            return;
        if (HasThreeStates(*Widget()))
            SetState(next[State()]);
        else
            Change(); // the button has checked or unchecked itself
    }));
}

TCheckBoxState TCheckBox::State() const {
    switch (SendMessageW(Widget()->Handle(), BM_GETCHECK, 0, 0)) {
    case BST_CHECKED:
        return cbChecked;
    case BST_INDETERMINATE:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState Value) {
    static constexpr WPARAM states[] = {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE};
    if (Value == cbGrayed && !HasThreeStates(*Widget()))
        SendMessageW(Widget()->Handle(), BM_SETSTYLE, BS_3STATE, TRUE);
    const TCheckBoxState was = State();
    SendMessageW(Widget()->Handle(), BM_SETCHECK, states[Value], 0);
    if (State() != was)
        Change();
}

void TCheckBox::CaptionChanged() {
    Widget()->SetText(ShownCaption());
}
