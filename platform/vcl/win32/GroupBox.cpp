// The group box on Windows: a group window (GroupWindow.h) that holds the controls placed in it.
#include "GroupWindow.h"
#include "vcl/StdCtrls.h"

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetWidget(new TGroupWindow);
}

void TGroupBox::CaptionChanged() {
    static_cast<TGroupWindow*>(Widget())->SetCaption(ShownCaption());
}
