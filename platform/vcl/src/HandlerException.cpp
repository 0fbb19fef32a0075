// How exceptions that leave event handlers reach the operator.
#include "ApplicationState.h"
#include "WindowThread.h"

#include <cstdio>

namespace {

TExceptionHandler exceptionHook;

} // namespace

void SetHandlerExceptionHook(TExceptionHandler Handler) {
    exceptionHook = std::move(Handler);
}

TExceptionHandler HandlerExceptionHook() {
    return exceptionHook;
}

void ShowHandlerException(const std::exception& E) {
    if (exceptionHook)
        exceptionHook(E);
    else
        std::fprintf(stderr, "%s\n", E.what());
}

void QueueHandlerException(const std::exception& E) {
    // With no window thread to post to, the exception is shown at once on the caller's thread.
    if (!HasWindowThread()) {
        ShowHandlerException(E);
        return;
    }
    // The text is copied because E may be gone when this runs; the hook then gets a plain
    // Exception, whatever type E had.
    PostToWindowThread([Message = String(E.what())] { ShowHandlerException(Exception(Message)); });
}
