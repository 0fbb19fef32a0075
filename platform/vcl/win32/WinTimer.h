// A timer of the window's thread in the Win32 backend (TNativeTimer): SetTimer on a message-only
// window of its own, whose WM_TIMER calls OnFire. Made and used on the window's thread.
#pragma once

#include "WinWindow.h"

#include <functional>

class TWinTimer : public TWinWindow {
public:
    explicit TWinTimer(std::function<void()> OnFire);

    // Fires every Ms milliseconds from now (Windows fires no sooner than every 10 ms); a running
    // timer starts its count anew.
    void Start(unsigned Ms);
    void Stop();
    bool Active() const { return FActive; }

protected:
    std::optional<LRESULT> HandleMessage(UINT Message, WPARAM W, LPARAM L) override;

private:
    std::function<void()> FOnFire;
    bool FActive = false;
};
