// The modal message box behind ShowMessage and ShowException.
#pragma once

#include "vcl/System.h"

enum class TMessageIcon { None, Stop };

// Shows Text with an OK button, centred on the screen and captioned with the application's
// title, and returns once it is dismissed. While a box of the same text is open it returns at once
// and shows nothing. Without a window system the text goes to standard error. In each case the
// message-shown hook (vcl/Dialogs.h) hears the text first.
void ShowMessageBox(TMessageIcon Icon, const String& Text);
