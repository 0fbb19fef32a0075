/*
 * Turns a reflected WM_COMMAND into a call of the stored function with the notification code from
 * the high word of W; other messages go to the base class.
 */
#include "CommandWindow.h"

TCommandWindow::TCommandWindow(const wchar_t* ClassName, DWORD Style, TCommand OnCommand)
    : TWinWindow(ClassName, Style), FOnCommand(std::move(OnCommand)) {}

std::optional<LRESULT> TCommandWindow::HandleReflected(UINT Message, WPARAM W, LPARAM L) {
    if (Message != WM_COMMAND)
        return TWinWindow::HandleReflected(Message, W, L);
    if (FOnCommand)
        FOnCommand(HIWORD(W));
    return 0;
}
