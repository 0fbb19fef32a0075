// The other ways a desktop asks a program to end, besides the main window's close box: a logout
// or a closed terminal (SIGHUP), kill's default SIGTERM, Ctrl+C (SIGINT), the window system going
// away, and another client destroying the main window. Each is turned into a close of the main
// form, so that its OnClose runs (and the console closes its port) before the process ends.
#pragma once

#include <functional>

class QWidget;

// Starts watching; CloseMainForm runs on the window's thread for each request and tells whether
// there was a main form to close. Without one, a signal ends the process as it would have
// without the watch. MainWindow is the main form's window, or null. Call once, on the window's
// thread.
void WatchEndRequests(const QWidget* MainWindow, const std::function<bool()>& CloseMainForm);
