// The driver's byte queues of a port.
#pragma once

#include "comm/Comm.h"

// The number of received bytes waiting in the driver; false with errno set when the device
// cannot tell (after a hang-up, for one).
bool QueuedInput(int fd, DWORD& count);
