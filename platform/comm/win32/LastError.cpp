/*
 * Turns Windows error codes into errno values. ErrnoFromLastError reads the thread's last error,
 * so it must run before another Windows call can replace it.
 */
#include "LastError.h"

#include <windows.h>

#include <cerrno>

int ErrnoFor(unsigned long WindowsError) {
    switch (WindowsError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_BAD_UNIT:
        return ENOENT;
    // Kernel32Port.cpp handles this code itself before coming here: EBUSY when opening a port, EIO
    // on an open one.
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
        return EBUSY;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_DATA:
    case ERROR_INSUFFICIENT_BUFFER:
        return EINVAL;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return ENOTSUP;
    case ERROR_OPERATION_ABORTED:
        return ECANCELED;
    case ERROR_TIMEOUT:
    case ERROR_SEM_TIMEOUT:
    case WAIT_TIMEOUT:
        return ETIMEDOUT;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_COMMAND:
    case ERROR_GEN_FAILURE:
    case ERROR_COUNTER_TIMEOUT:
        return EIO;
    default:
        // An unlisted code becomes EIO too, which TSerialPort::WithDevice takes as a lost device
        // and answers by dropping it.
        return EIO;
    }
}

int ErrnoFromLastError() {
    errno = ErrnoFor(GetLastError());
    return errno;
}
