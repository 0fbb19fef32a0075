/*
 * Shows the caption in a QLabel and, while auto-size is on, fits the bounds to the text after a
 * change of caption or font.
 */
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QFontMetrics>
#include <QLabel>

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMargin(0);
    SetWidget(label);
}

void TLabel::SetAutoSize(bool Value) {
    FAutoSize = Value;
    AdjustBounds();
}

void TLabel::CaptionChanged() {
    static_cast<QLabel*>(Widget())->setText(ToQString(ShownCaption()));
    AdjustBounds();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    if (!FAutoSize)
        return;
    const QFontMetrics metrics(ToQFont(*Font()));
    // The whole caption is measured, not the shown part, since what is shown depends on the width
    // being set here.
    SetBounds(Left(), Top(), metrics.horizontalAdvance(ToQString(Caption())), metrics.height());
}
