// The Win32 side of the thread hand-offs: the window's thread is the one that made the runtime's
// hidden window, and is woken through a message to it.
#include "WindowThread.h"

#include "RuntimeWindow.h"

bool HasWindowThread() {
    return RuntimeWindowMade();
}

bool OnWindowThread() {
    return RuntimeWindowMade() && GetCurrentThreadId() == WindowThreadId();
}

void PrepareHandOffs() {
    RuntimeWindow();
}

bool HandOffsPrepared() {
    return RuntimeWindowMade();
}

void WakeWindowThread() {
    PostHandOffWake();
}

void PostToWindowThread(std::function<void()> Call) {
    RuntimeWindow();
    PostCall(std::move(Call));
}
