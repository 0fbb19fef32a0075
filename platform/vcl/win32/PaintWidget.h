// The window of a windowless control: a child window of the layer's class that lets the control
// paint through its canvas on WM_PAINT (and on WM_PRINTCLIENT, for a picture of the window), shows
// its parent's colour where the control paints nothing, as Qt's widget without a background
// does, and passes the mouse on to what lies beneath.
#pragma once

#include "WinWindow.h"
#include "vcl/Controls.h"

class TPaintWidget : public TWinWindow {
public:
    explicit TPaintWidget(TGraphicControl& Control);

    TGraphicControl& Control() const { return FControl; }

protected:
    std::optional<LRESULT> HandleMessage(UINT Message, WPARAM W, LPARAM L) override;

private:
    // Paints the whole control onto Target through a back buffer.
    void PaintOn(HDC Target);
    // What shows where the control paints nothing: its own colour, or its parent's.
    COLORREF Background() const;

    TGraphicControl& FControl;
};
