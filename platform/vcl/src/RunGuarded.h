// Runs an event handler or a handed-over call so that an exception leaving it is shown the
// platform's way instead of unwinding into Qt's event loop.
#pragma once

#include "vcl/Classes.h"

template <typename Method> void RunGuarded(const Method& Call) {
    try {
        Call();
    } catch (const std::exception& E) {
        ShowHandlerException(E);
    }
}
