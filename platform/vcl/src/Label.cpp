/*
 * Shows a caption as plain text in a QLabel and, while auto-size is on, refits the control
 * whenever caption, font or that setting changes.
 */
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QFontMetrics>
#include <QLabel>

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner), FLabel(new QLabel) {
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // AdjustBounds measures the text alone, so a margin would take room from it.
    FLabel->setMargin(0);
    SetWidget(FLabel);
}

void TLabel::SetAutoSize(bool Value) {
    FAutoSize = Value;
    AdjustBounds();
}

void TLabel::CaptionChanged() {
    FLabel->setText(ToQString(ShownCaption()));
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
    SetBounds(Left(), Top(), metrics.horizontalAdvance(ToQString(Caption())), metrics.height());
}
