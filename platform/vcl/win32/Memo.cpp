// The memo's scroll bars and colours on Windows, which its own view draws.
#include "MemoView.h"
#include "vcl/StdCtrls.h"

void TMemo::SetScrollBars(TScrollStyle Value) {
    FScrollBars = Value;
    FView->SetScrollBars(Value == ssHorizontal || Value == ssBoth,
                         Value == ssVertical || Value == ssBoth);
}

void TMemo::ColorChanged() {
    FView->SetColors(Color(), Font()->Color());
}
