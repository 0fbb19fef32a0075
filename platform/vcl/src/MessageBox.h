// The modal message box behind ShowMessage and ShowException.
#pragma once

#include "vcl/System.h"

enum class TMessageIcon { None, Stop };

// Shows Text, and Further under it when there is one, with an OK button, centred on the screen
// and captioned with the application's title, and returns once it is dismissed. While a box of the
// same texts is open it returns at once and shows nothing. Without a window system the texts go
// to standard error. In each case the message-shown hook (vcl/Dialogs.h) hears the texts first.
void ShowMessageBox(TMessageIcon Icon, const String& Text, const String& Further = String());
