/*
 * Captures the ending flag and the exception hook when constructed and restores both when
 * destroyed.
 */
#include "ApplicationState.h"

TApplicationStateGuard::TApplicationStateGuard()
    : FEnding(ApplicationEnding()), FHook(HandlerExceptionHook()) {}

TApplicationStateGuard::~TApplicationStateGuard() {
    SetHandlerExceptionHook(std::move(FHook));
    SetApplicationEndingTo(FEnding);
}
