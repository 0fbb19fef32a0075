// SetCommMask, GetCommMask and WaitCommEvent. Only EV_RXCHAR is offered: it is all the receiver
// waits for.
#include "PortTable.h"
#include "comm/Comm.h"

#include <algorithm>
#include <cerrno>

namespace {

// A wait that ends with none of the mask's events, though the mask did not change, is spurious: it
// is waited again after a pause that grows to kLongestBackOffMs, so that it never keeps a processor
// busy.
constexpr unsigned kFirstBackOffMs = 1;
constexpr unsigned kLongestBackOffMs = 20;

bool InputQueued(TKernel32Port& device, bool& queued) {
    std::uint32_t errors = 0;
    COMSTAT stat{};
    if (!device.ClearError(errors, &stat)) {
        return false;
    }
    queued = stat.cbInQue > 0;
    return true;
}

// A wait that the driver reports as aborted though no call of this layer ended it (the layer's own
// aborts raise the watch; wine over a pseudo-terminal aborts every wait at once) is spurious too.
bool EndedByNoOne(const TWatch& watch) {
    return errno == ECANCELED && !watch.Raised();
}

BOOL Cancelled() {
    errno = ECANCELED;
    return FALSE;
}

BOOL WaitForEvents(TKernel32Port& device, DWORD mask, const TWatch& watch, DWORD& events) {
    for (unsigned backOff = kFirstBackOffMs;; backOff = std::min(backOff * 2, kLongestBackOffMs)) {
        std::uint32_t found = 0;
        if (!device.WaitEvent(found, watch) && !EndedByNoOne(watch)) {
            return FALSE;
        }
        if (found & mask) {
            events = found & mask;
            return TRUE;
        }
        if (watch.Raised() || watch.WaitRaised(backOff)) {
            return Cancelled();
        }
        bool queued = false;
        if (!InputQueued(device, queued)) {
            return FALSE;
        }
        if (queued) {
            events = EV_RXCHAR;
            return TRUE;
        }
    }
}

} // namespace

BOOL SetCommMask(HANDLE hFile, DWORD dwEvtMask) {
    return WithPort(hFile, [&](TSerialPort& port) {
        if (dwEvtMask & ~EV_RXCHAR) {
            errno = EINVAL;
            return FALSE;
        }
        const bool kept = port.SetMask(dwEvtMask);
        port.Wakeups().Raise(kMaskChanged);
        return kept ? TRUE : FALSE;
    });
}

BOOL GetCommMask(HANDLE hFile, LPDWORD lpEvtMask) {
    return WithPortAnd(hFile, lpEvtMask, [&](TSerialPort& port) {
        *lpEvtMask = port.Mask();
        return TRUE;
    });
}

BOOL WaitCommEvent(HANDLE hFile, LPDWORD lpEvtMask, OVERLAPPED* lpOverlapped) {
    return WithPort(hFile, [&](TSerialPort& port) {
        if (lpEvtMask == nullptr || lpOverlapped != nullptr) {
            errno = EINVAL;
            return FALSE;
        }
        *lpEvtMask = 0;
        // Watch before reading the mask, so a change in between still ends the wait.
        const TWatch watch(port.Wakeups(), kMaskChanged | kReadAborted);
        const DWORD mask = port.Mask();
        if (!(mask & EV_RXCHAR)) {
            errno = EINVAL;
            return FALSE;
        }
        return port.WithDevice(
            [&](TKernel32Port& device) { return WaitForEvents(device, mask, watch, *lpEvtMask); });
    });
}
