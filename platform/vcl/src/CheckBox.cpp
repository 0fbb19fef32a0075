/*
 * Translates between the control's three check states and Qt's, with the widget as the only place
 * the state is kept.
 */
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QCheckBox>

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner), FCheckBox(new QCheckBox) {
    SetWidget(FCheckBox);
}

TCheckBoxState TCheckBox::State() const {
    switch (FCheckBox->checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState Value) {
    // Indexed by Value, so the entries must stand in the order of TCheckBoxState's numeric values.
    static constexpr Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    if (Value == cbGrayed)
        FCheckBox->setTristate(true);
    FCheckBox->setCheckState(states[Value]);
}

void TCheckBox::CaptionChanged() {
    FCheckBox->setText(ToQString(ShownCaption()));
}
