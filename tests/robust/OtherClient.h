// What another X client can do to a window of the program under test.
#pragma once

#include <string>

using XWindow = unsigned long;

// Destroys Window on the X server DisplayName; false when the server cannot be reached.
bool DestroyWindowAsAnotherClient(const std::string& DisplayName, XWindow Window);
// Breaks the connection of the client that made Window, as `xkill` does.
bool KillClientAsAnotherClient(const std::string& DisplayName, XWindow Window);
