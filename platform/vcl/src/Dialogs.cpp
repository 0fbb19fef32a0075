#include "vcl/Dialogs.h"

#include "MessageBox.h"

void ShowMessage(const String& Msg) {
    ShowMessageBox(TMessageIcon::None, Msg);
}
