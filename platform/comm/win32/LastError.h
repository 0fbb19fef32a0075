// The reason of a failed Windows call, as the serial layer reports it: in errno.
#pragma once

// Sets errno for Windows' last error of this thread (GetLastError) and returns it.
int ErrnoFromLastError();
// The errno value for a Windows error code.
int ErrnoFor(unsigned long WindowsError);
