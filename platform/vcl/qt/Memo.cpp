// The memo's scroll bars and colours on Qt: the view's scroll-bar policies and palette.
#include "MemoView.h"
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"

#include <QPalette>

void TMemo::SetScrollBars(TScrollStyle Value) {
    FScrollBars = Value;
    const bool horizontal = Value == ssHorizontal || Value == ssBoth;
    const bool vertical = Value == ssVertical || Value == ssBoth;
    FView->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    FView->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Wrapping is the reverse of the horizontal bar: with the bar long lines stay whole and can be
    // scrolled, without it they wrap.
    FView->SetWrapping(!horizontal);
}

void TMemo::ColorChanged() {
    QPalette palette = FView->palette();
    // Qt's text views fill their background with the Base role, so the colour goes there and not
    // to Window as in TControl.
    palette.setColor(QPalette::Base, ToQColor(Color()));
    FView->setPalette(palette);
}
