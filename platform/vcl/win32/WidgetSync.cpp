// The Win32 side of the repaints at the next frame: a timer that fires once.
#include "FrameTimer.h"
#include "WinTimer.h"

#include <memory>

namespace {

std::unique_ptr<TWinTimer> frameTimer;
void (*frame)() = nullptr;

void FireOnce() {
    frameTimer->Stop();
    frame();
}

} // namespace

void CallOnceAfter(int Ms, void (*Frame)()) {
    if (!frameTimer)
        frameTimer = std::make_unique<TWinTimer>(FireOnce);
    if (frameTimer->Active())
        return;
    frame = Frame;
    frameTimer->Start(static_cast<unsigned>(Ms));
}

void AskForRepaint(TWinWindow& Widget) {
    Widget.Invalidate();
}
