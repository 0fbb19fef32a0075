// What the controls' shared code (ControlTree.cpp) asks of the backend's widget of a control; each
// backend defines these over its own widget type.
#pragma once

#include "vcl/NativeTypes.h"
#include "vcl/System.h"

namespace ControlWidget {

// Places Widget inside Parent (a container's widget), or takes it out of any when Parent is null.
void SetParent(TNativeWidget& Widget, TNativeWidget* Parent);
void SetEnabled(TNativeWidget& Widget, bool Enabled);
// Takes the keyboard focus away from Widget and the widgets inside it, and hands it to no other
// control.
void DropFocusWithin(TNativeWidget& Widget);
// Asks for a repaint of the widget's area at the window system's next chance.
void Update(TNativeWidget& Widget);
// What a screen reader calls the widget (empty: it goes by the caption).
void SetAccessibleName(TNativeWidget& Widget, const String& Name);
void Destroy(TNativeWidget* Widget);

} // namespace ControlWidget
