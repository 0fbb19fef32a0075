/*
 * Shows a push button whose clicks run the control's Click and whose text is the shown part of the
 * caption.
 */
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QPushButton>

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner), FButton(new QPushButton) {
    FButton->setAutoDefault(false);
    QObject::connect(FButton, &QPushButton::clicked, [this] { Click(); });
    SetWidget(FButton);
}

void TButton::CaptionChanged() {
    FButton->setText(ToQString(ShownCaption()));
}
