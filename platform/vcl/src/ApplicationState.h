// The layer's process-wide application state, as TApplicationStateGuard saves and restores it.
#pragma once

#include "vcl/Classes.h"

TExceptionHandler HandlerExceptionHook();
void SetApplicationEndingTo(bool Ending);
