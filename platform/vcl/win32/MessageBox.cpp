#include "NativeMessageBox.h"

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
    MessageBoxW(nullptr, text.c_str(), title.c_str(), style);
    return true;
}
