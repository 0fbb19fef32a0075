/*
 * Shows a message box without an icon, optionally with further text.
 */
#include "vcl/Dialogs.h"

#include "MessageBox.h"

void ShowMessage(const String& Msg) {
    ShowMessageBox(TMessageIcon::None, Msg);
}

void ShowMessage(const String& Msg, const String& Further) {
    ShowMessageBox(TMessageIcon::None, Msg, Further);
}
