/*
 * Backs the button with a QPushButton whose clicked signal runs the control's Click and whose text
 * follows the shown caption.
 */
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QPushButton>

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    auto* button = new QPushButton;
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, [this] { Click(); });
    SetWidget(button);
}

void TButton::CaptionChanged() {
    static_cast<QPushButton*>(Widget())->setText(ToQString(ShownCaption()));
}
