// ReadFile and WriteFile: overlapped transfers on the device, under the COMMTIMEOUTS that its
// driver was given, ended early by PurgeComm's aborts and by CloseHandle.
#include "PortTable.h"
#include "comm/Comm.h"

#include <cerrno>

namespace {

// Runs `transfer(device, watch)` as ReadFile and WriteFile do: the arguments checked (a count to
// fill, no OVERLAPPED, a buffer unless nothing moves), the count set to 0, and a watch for the
// abort that ends the transfer.
template <typename Transfer>
BOOL WithTransfer(HANDLE handle, const void* buffer, DWORD count, LPDWORD transferred,
                  OVERLAPPED* overlapped, Causes abort, Transfer&& transfer) {
    return WithPort(handle, [&](TSerialPort& port) {
        if (transferred == nullptr || overlapped != nullptr || (buffer == nullptr && count > 0)) {
            errno = EINVAL;
            return FALSE;
        }
        *transferred = 0;
        if (count == 0) {
            return TRUE;
        }
        const TWatch watch(port.Wakeups(), abort);
        return port.WithDevice(
            [&](TKernel32Port& device) { return transfer(device, watch) ? TRUE : FALSE; });
    });
}

} // namespace

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, OVERLAPPED* lpOverlapped) {
    return WithTransfer(hFile, lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped,
                        kReadAborted, [&](TKernel32Port& device, const TWatch& watch) {
                            return device.Read(lpBuffer, nNumberOfBytesToRead, *lpNumberOfBytesRead,
                                               watch);
                        });
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, OVERLAPPED* lpOverlapped) {
    return WithTransfer(
        hFile, lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped, kWriteAborted,
        [&](TKernel32Port& device, const TWatch& watch) {
            return device.Write(lpBuffer, nNumberOfBytesToWrite, *lpNumberOfBytesWritten, watch);
        });
}
