// The push button on Windows: a BUTTON whose click runs OnClick.
#include "CommandWindow.h"
#include "vcl/StdCtrls.h"

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    // A disabled button takes no click, not even one sent as BM_CLICK.
    SetWidget(new TCommandWindow(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, [this](WORD Code) {
        if (Code == BN_CLICKED && IsWindowEnabled(Widget()->Handle()))
            Click();
    }));
}

void TButton::CaptionChanged() {
    Widget()->SetText(ShownCaption());
}
