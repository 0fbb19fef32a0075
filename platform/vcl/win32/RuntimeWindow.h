// The runtime's hidden window on the window's thread: other threads wake the thread through it
// (PostMessage, which a modal box's own message loop delivers as well as the application's), calls
// are posted to the event loop through it, and as a top-level window it hears that the session
// ends. Made by the first thread that needs it, which is then the window's thread.
#pragma once

#include "WinWindow.h"

#include <functional>

// The window; made on the calling thread if there is none yet.
HWND RuntimeWindow();
// Whether the window has been made, and the thread that made it.
bool RuntimeWindowMade();
DWORD WindowThreadId();

// Tells the window's thread, from any thread, to run the hand-offs queued; a wake-up that is on
// its way already covers what is queued before the window's thread takes it.
void PostHandOffWake();
// Runs Call on the window's thread from its event loop; callable on any thread once the window is
// made.
void PostCall(std::function<void()> Call);
