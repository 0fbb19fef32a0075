// The widget of a windowless control: it has no background of its own, lets the control paint
// through its canvas and passes the mouse on to what lies beneath.
#pragma once

#include "vcl/Controls.h"

#include <QWidget>

class TPaintWidget : public QWidget {
public:
    explicit TPaintWidget(TGraphicControl& Control);

    TGraphicControl& Control() const { return FControl; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TGraphicControl& FControl;
};
