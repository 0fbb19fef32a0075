// Connecting the application to the window system. When Qt's platform plugin finds no display it
// ends the process with abort() (exit code 134) and a paragraph of advice on reinstalling; a
// program started without a display should say so in one line and fail as any start-up failure.
#pragma once

#include <functional>

// Runs Connect, which makes the QApplication. Qt's messages meanwhile are held back. When Connect
// ends in Qt's fatal error because no display could be reached, standard error gets one line,
// "PROGRAM: cannot open display NAME" (or that none is set), and the process exits with code 1.
// Otherwise the messages held back are passed on as Qt would have given them, a fatal one last.
void NeedDisplay(const std::function<void()>& Connect);
