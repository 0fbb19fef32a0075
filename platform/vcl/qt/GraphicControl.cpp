/*
 * Lends the control's canvas a painter for the length of one paint event, so that Paint draws
 * straight on the widget through the canvas's usual calls.
 */
#include "Accessibility.h"
#include "PaintWidget.h"

#include <QPainter>

TPaintWidget::TPaintWidget(TGraphicControl& Control) : FControl(Control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPaintWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas* canvas = FControl.Canvas();
    canvas->SetPainter(&painter);
    try {
        FControl.Paint();
    } catch (const std::exception& E) {
        QueueHandlerException(E); // not from inside the paint event
    }
    // The painter lives on this function's stack, so the canvas must let go of it before the
    // return, after a caught exception too.
    canvas->SetPainter(nullptr);
}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
    SetWidget(new TPaintWidget(*this));
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::ShownNumberChanged() {
    if (const std::optional<TShownNumber> number = ShownNumber(); number && Widget())
        TellValueChanged(*Widget(), static_cast<double>(number->Value));
}
