/*
 * Paints a graphic control through a window of its own. WM_PAINT and WM_PRINTCLIENT both lead to
 * PaintOn, which lends the control's canvas a painter for one call of Paint and then presents the
 * result on the target. HTTRANSPARENT passes mouse hits on to the window beneath.
 */
#include "PaintWidget.h"
#include "WinPainter.h"

TPaintWidget::TPaintWidget(TGraphicControl& Control) : FControl(Control) {}

std::optional<LRESULT> TPaintWidget::HandleMessage(UINT Message, WPARAM W, LPARAM L) {
    switch (Message) {
    case WM_ERASEBKGND:
        return 1; // the back buffer starts with the background: no erase to flicker
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC target = BeginPaint(Handle(), &paint);
        PaintOn(target);
        EndPaint(Handle(), &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintOn(reinterpret_cast<HDC>(W));
        return 0;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        return TWinWindow::HandleMessage(Message, W, L);
    }
}

void TPaintWidget::PaintOn(HDC Target) {
    RECT area;
    GetClientRect(Handle(), &area);
    TWinPainter painter(Target, area.right, area.bottom, Background());
    TCanvas* canvas = FControl.Canvas();
    // The painter lives in this stack frame, so the canvas must let go of it before the return;
    // the catch lets a std::exception from Paint still reach that step, and what was drawn by then
    // is presented.
    canvas->SetPainter(&painter);
    try {
        FControl.Paint();
    } catch (const std::exception& E) {
        QueueHandlerException(E); // not from inside the paint message
    }
    canvas->SetPainter(nullptr);
    painter.Present();
}

COLORREF TPaintWidget::Background() const {
    if (!FControl.ParentColor())
        return BackgroundColor();
    // A parent that is not a window of this layer has no colour to lend, so the control's own is
    // used.
    const TWinWindow* parent = FromHandle(GetParent(Handle()));
    return parent ? parent->BackgroundColor() : BackgroundColor();
}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
    SetWidget(new TPaintWidget(*this));
}

TGraphicControl::~TGraphicControl() = default;

// Windows has no screen-reader bridge in this backend: nothing to tell.
void TGraphicControl::ShownNumberChanged() {}
