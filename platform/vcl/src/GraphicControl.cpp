// Windowless controls: a child widget without a background of its own that lets the control
// paint through its canvas and passes the mouse on to what lies beneath.
#include "vcl/Controls.h"

#include <QPainter>
#include <QWidget>

class TGraphicControl::PaintWidget : public QWidget {
public:
    explicit PaintWidget(TGraphicControl* Control) : FControl(Control) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        TCanvas* canvas = FControl->Canvas();
        canvas->SetPainter(&painter);
        try {
            FControl->Paint();
        } catch (const std::exception& E) {
            QueueHandlerException(E); // not from inside the paint event
        }
        canvas->SetPainter(nullptr);
    }

private:
    TGraphicControl* FControl;
};

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
    SetWidget(new PaintWidget(this));
}

TGraphicControl::~TGraphicControl() = default;
