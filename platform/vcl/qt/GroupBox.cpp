/*
 * Backs the group box with a QGroupBox that accepts child controls and shows the caption as its
 * title.
 */
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QGroupBox>

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetWidget(new QGroupBox);
}

void TGroupBox::CaptionChanged() {
    static_cast<QGroupBox*>(Widget())->setTitle(ToQString(ShownCaption()));
}
