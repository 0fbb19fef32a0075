#include "NativeMessageBox.h"

#include "WidgetSync.h"
#include "WinApi.h"
#include "WinText.h"
#include "vcl/Forms.h"

// The further text goes under the message after an empty line: a Windows message box has one text.
// Without an owner the box is centred on the screen; task-modal, it keeps the operator out of the
// program's windows until it is dismissed.
bool OpenMessageBox(TMessageIcon Icon, const String& Text, const String& Further) {
    const std::wstring text = ToWide(Further.empty() ? Text : Text + "\n\n" + Further);
    const std::wstring title = ToWide(Application->Title());
    UINT style = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
    if (Icon == TMessageIcon::Stop)
        style |= MB_ICONSTOP;
    // The window behind the box shows where things stand, and goes on showing it while the box
    // is open.
    const TWidgetSync::TBoxOpen open;
    MessageBoxW(nullptr, text.c_str(), title.c_str(), style);
    return true;
}
