// The window system's own modal box behind ShowMessageBox (src/MessageBox.cpp). Each backend
// defines it. Private to the layer's sources.
#pragma once

#include "MessageBox.h"

// Shows the box, after showing the changes that controls keep during a hand-off, and returns once
// it is dismissed; false at once when there is no window system to show it.
bool OpenMessageBox(TMessageIcon Icon, const String& Text, const String& Further);
