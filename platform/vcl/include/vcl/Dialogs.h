// Message boxes.
#pragma once

#include "vcl/System.h"

// A modal box with the text and an OK button, centred on the screen, with the application's title
// as its caption; returns once the operator has dismissed it, or at once while a box of the same
// text is open.
void ShowMessage(const String& Msg);
