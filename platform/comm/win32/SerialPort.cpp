/*
 * Keeps a handle usable while its device is lost and comes back. WithDevice gets the device from
 * CurrentDevice, which returns the open one or, when an attempt is due, goes through Reopen and
 * Restore to set up a new one with the kept settings. Lose drops a failed device, and Close waits
 * until the calls counted by Enter and Leave are gone.
 */
#include "SerialPort.h"

#include "RecordLayout.h"

static_assert(record_layout::IsWin32Layout<DCB, COMMTIMEOUTS, COMSTAT>(),
              "Comm.h's serial records must keep the Win32 layout that windows.h's have");

TSerialPort::TSerialPort(std::string windowsName, std::shared_ptr<TKernel32Port> device,
                         const DCB& state)
    : FWindowsName(std::move(windowsName)), FState(state), FDevice(std::move(device)) {}

COMMTIMEOUTS TSerialPort::Timeouts() const {
    std::lock_guard lock(FSettingsMutex);
    return FTimeouts;
}

DWORD TSerialPort::Mask() const {
    std::lock_guard lock(FSettingsMutex);
    return FMask;
}

DCB TSerialPort::State() const {
    std::lock_guard lock(FSettingsMutex);
    return FState;
}

bool TSerialPort::SetTimeouts(const COMMTIMEOUTS& timeouts) {
    std::lock_guard lock(FSettingsMutex);
    // EIO means the device is gone, not that it refused the values, so they are still kept for
    // Restore to apply later.
    if (const auto device = OpenDevice();
        device && !device->SetTimeouts(&timeouts) && errno != EIO) {
        return false;
    }
    FTimeouts = timeouts;
    return true;
}

bool TSerialPort::SetMask(DWORD mask) {
    std::lock_guard lock(FSettingsMutex);
    if (const auto device = OpenDevice(); device && !device->SetMask(mask) && errno != EIO) {
        return false;
    }
    FMask = mask;
    return true;
}

bool TSerialPort::SetState(TKernel32Port& device, const DCB& dcb) {
    std::lock_guard lock(FSettingsMutex);
    // Unlike the timeouts and the mask, a state is kept only once a device has accepted it, EIO
    // included.
    if (!device.SetState(&dcb)) {
        return false;
    }
    FState = dcb;
    return true;
}

std::shared_ptr<TKernel32Port> TSerialPort::OpenDevice() const {
    std::lock_guard lock(FDeviceMutex);
    return FDevice;
}

std::shared_ptr<TKernel32Port> TSerialPort::CurrentDevice() {
    {
        std::lock_guard lock(FDeviceMutex);
        if (FDevice) {
            return FDevice;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now < FNextReopen) {
            errno = EIO;
            return nullptr;
        }
        // Moved ahead before the lock is released, so other callers fail with EIO meanwhile
        // instead of opening too. After a loss at 0 ms, a call at 150 fails and one at 200 tries;
        // the next try is due at 400.
        FNextReopen = now + kReopenInterval;
    }
    return Reopen();
}

// Opens the handle's device again and sets it up with the handle's settings; what the driver
// received before belongs to no exchange with this handle and is discarded.
std::shared_ptr<TKernel32Port> TSerialPort::Reopen() {
    std::shared_ptr<TKernel32Port> device = TKernel32Port::Open(FWindowsName);
    std::lock_guard settings(FSettingsMutex);
    if (!device || !Restore(*device)) {
        // Replaces the actual reason, such as EBUSY from Open, so callers see only a lost device.
        errno = EIO;
        return nullptr;
    }
    std::lock_guard lock(FDeviceMutex);
    if (!FDevice) {
        FDevice = device;
    }
    return FDevice;
}

bool TSerialPort::Restore(TKernel32Port& device) const {
    // The caller must hold FSettingsMutex, as these fields are read without locking.
    return device.SetState(&FState) && device.SetTimeouts(&FTimeouts) && device.SetMask(FMask) &&
           device.Purge(PURGE_RXCLEAR);
}

void TSerialPort::Lose(const std::shared_ptr<TKernel32Port>& device) {
    std::lock_guard lock(FDeviceMutex);
    // A call may fail late on an old device; the comparison keeps it from dropping one reopened
    // since.
    if (FDevice == device) {
        FDevice.reset();
        FNextReopen = std::chrono::steady_clock::now() + kReopenInterval;
    }
}

bool TSerialPort::Enter() {
    std::lock_guard lock(FUsersMutex);
    if (FClosing) {
        return false;
    }
    ++FUsers;
    return true;
}

void TSerialPort::Leave() {
    // Callers report their own errno after leaving; waking the closer must not change it.
    const int saved = errno;
    {
        std::lock_guard lock(FUsersMutex);
        --FUsers;
    }
    FUsersLeft.notify_all();
    errno = saved;
}

void TSerialPort::Close() {
    {
        std::lock_guard lock(FUsersMutex);
        // Set before the wakeup, so no new call can enter and the count can only fall to 0.
        FClosing = true;
    }
    FWakeups.Raise(kClosing);
    std::unique_lock lock(FUsersMutex);
    FUsersLeft.wait(lock, [this] { return FUsers == 0; });
    std::lock_guard device(FDeviceMutex);
    FDevice.reset();
}
