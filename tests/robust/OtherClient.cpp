/*
 * Sends each request over a short-lived X connection of its own, so the server sees a client other
 * than the window's owner.
 */
#include "OtherClient.h"

#include <X11/Xlib.h>

#include <functional>

namespace {

bool AsAnotherClient(const std::string& DisplayName, const std::function<void(Display*)>& Action) {
    Display* connection = XOpenDisplay(DisplayName.c_str());
    if (!connection)
        return false;
    Action(connection);
    // Waits until the server has processed Action's requests, so true is never returned while they
    // are still queued.
    XSync(connection, False);
    XCloseDisplay(connection);
    return true;
}

} // namespace

bool DestroyWindowAsAnotherClient(const std::string& DisplayName, XWindow Window) {
    return AsAnotherClient(DisplayName, [&](Display* X) { XDestroyWindow(X, Window); });
}

bool KillClientAsAnotherClient(const std::string& DisplayName, XWindow Window) {
    return AsAnotherClient(DisplayName, [&](Display* X) { XKillClient(X, Window); });
}
