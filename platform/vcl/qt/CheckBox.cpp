/*
 * Wraps a Qt check box that itself holds the state, so reads and writes translate to and from it.
 */
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QCheckBox>

namespace {

QCheckBox& Box(const TCheckBox& Control) {
    return *static_cast<QCheckBox*>(Control.Widget());
}

} // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    auto* box = new QCheckBox;
    SetWidget(box);
    // Qt signals changes made through SetState as well as the operator's clicks, but not setting
    // the same state again.
    QObject::connect(box, &QCheckBox::stateChanged, [this] { Change(); });
}

TCheckBoxState TCheckBox::State() const {
    switch (Box(*this).checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState Value) {
    static constexpr Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    if (Value == cbGrayed)
        Box(*this).setTristate(true);
    // Indexed by the enum's value, so the table must keep its order: cbGrayed is 2, giving
    // PartiallyChecked.
    Box(*this).setCheckState(states[Value]);
}

void TCheckBox::CaptionChanged() {
    Box(*this).setText(ToQString(ShownCaption()));
}
