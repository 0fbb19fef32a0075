// The window system's side of TWidgetSync's repaints at the next frame (src/WidgetSync.cpp). Each
// backend defines these; used on the window's thread only. Private to the layer's sources.
#pragma once

#include "vcl/NativeTypes.h"

// Calls Frame once, Ms milliseconds from now, from the window's event loop; while such a call is
// waiting, does nothing.
void CallOnceAfter(int Ms, void (*Frame)());
// Asks the window system to repaint Widget when it next paints.
void AskForRepaint(TNativeWidget& Widget);
