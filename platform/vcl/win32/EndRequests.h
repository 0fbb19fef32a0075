// The other ways Windows asks a program to end, besides the main window's close box: the session
// ending (logoff, shutdown: WM_QUERYENDSESSION, WM_ENDSESSION), and the console that started the
// program asking (Ctrl+C, Ctrl+Break, its window closed, logoff, shutdown). Each is turned into a
// close of the main form on the window's thread, so that its OnClose runs (and the console closes
// its port) before the process ends.
#pragma once

#include <functional>

// Starts watching; CloseMainForm runs on the window's thread for each request and tells whether
// there was a main form to close. Without one, a console's request ends the process as it would
// have without the watch. Call once, on the window's thread.
void WatchEndRequests(const std::function<bool()>& CloseMainForm);

// The session ends now (WM_ENDSESSION): closes the main form. On the window's thread.
void CloseForSessionEnd();
