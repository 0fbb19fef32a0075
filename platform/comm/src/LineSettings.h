// Applying a DCB to a device: its line settings and the modem lines it drives.
#pragma once

#include "comm/Comm.h"

// Applies `dcb` whole, or fails with errno set and leaves the device as it was: EINVAL for a
// value out of range or one the device does not hold, ENOTSUP for what Linux cannot do.
bool ApplyDcb(int fd, const DCB& dcb);
