// Message boxes.
#pragma once

#include "vcl/System.h"

#include <functional>

// A modal box with the text and an OK button, centred on the screen, with the application's title
// as its caption; returns once the operator has dismissed it, or at once while a box of the same
// text is open.
void ShowMessage(const String& Msg);
// The same box with Further, a smaller text under Msg: what lies behind the message and what to do
// about it. Msg stays the box's message; an empty Further shows the box as ShowMessage(Msg) does.
void ShowMessage(const String& Msg, const String& Further);

// Hook hears, on the window's thread, the text of every message box the platform shows
// (ShowMessage, exceptions shown the platform's way) just before the box opens; the text of a box
// with further text is its message, an empty line and the further text. It hears a text
// also while a box of that text is open already and no second box opens: a record of the messages
// then tells how often each came, not only that the operator saw it once. nullptr removes the
// hook. An exception that leaves the hook goes to standard error; the box opens all the same.
void SetMessageShownHook(std::function<void(const String& Text)> Hook);
