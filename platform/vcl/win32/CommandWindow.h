// A native control (a BUTTON) that hands what it tells its parent through WM_COMMAND (BN_CLICKED
// and the like) to a function of its control.
#pragma once

#include "WinWindow.h"

#include <functional>

class TCommandWindow : public TWinWindow {
public:
    using TCommand = std::function<void(WORD Code)>;
    TCommandWindow(const wchar_t* ClassName, DWORD Style, TCommand OnCommand);

protected:
    std::optional<LRESULT> HandleReflected(UINT Message, WPARAM W, LPARAM L) override;

private:
    TCommand FOnCommand;
};
