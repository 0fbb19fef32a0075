// The object behind one HANDLE on Windows: the device opened through kernel32, which may be lost
// and opened again, the settings the handle was given (so that a device that comes back is set up
// as the lost one was), the watches of its blocked calls, and the count of calls inside it.
#pragma once

#include "Kernel32Port.h"
#include "Wakeups.h"
#include "comm/Comm.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

class TSerialPort {
public:
    static constexpr std::chrono::milliseconds kReopenInterval{200};

    TSerialPort(std::string windowsName, std::shared_ptr<TKernel32Port> device, const DCB& state);

    TWakeups& Wakeups() { return FWakeups; }

    COMMTIMEOUTS Timeouts() const;
    DWORD Mask() const;
    DCB State() const;
    // Each keeps the setting for the handle and gives it to the device open now, if any; false
    // with errno set (and nothing kept) when that device refuses it.
    bool SetTimeouts(const COMMTIMEOUTS& timeouts);
    bool SetMask(DWORD mask);
    bool SetState(TKernel32Port& device, const DCB& dcb);

    // The device open now, or null while it is lost; never tries to open it again.
    std::shared_ptr<TKernel32Port> OpenDevice() const;

    // Runs `call(device)` on the device, which stays open until the call returns. While the
    // device is lost this first opens it again when that is due, and fails with EIO while it
    // stays lost; a call that fails with EIO has found the device gone, which makes it lost.
    template <typename Call> BOOL WithDevice(Call&& call) {
        const std::shared_ptr<TKernel32Port> device = CurrentDevice();
        if (!device) {
            return FALSE;
        }
        const BOOL result = call(*device);
        if (!result && errno == EIO) {
            Lose(device);
        }
        return result;
    }

    // A call brackets its use of the port with Enter() and Leave(). Enter() fails once Close()
    // has begun; Close() wakes every watch, waits for every call that entered to leave, then
    // closes the device.
    bool Enter();
    void Leave();
    void Close();

private:
    std::shared_ptr<TKernel32Port> CurrentDevice();
    std::shared_ptr<TKernel32Port> Reopen();
    bool Restore(TKernel32Port& device) const;
    void Lose(const std::shared_ptr<TKernel32Port>& device);

    const std::string FWindowsName;
    TWakeups FWakeups;

    // Held while a setting is kept and applied, and while a reopened device is set up, so that
    // the device ends up with the settings that the handle ends up with. Taken before FDeviceMutex.
    mutable std::mutex FSettingsMutex;
    COMMTIMEOUTS FTimeouts{};
    DWORD FMask = 0;
    DCB FState;

    mutable std::mutex FDeviceMutex;
    std::shared_ptr<TKernel32Port> FDevice;
    std::chrono::steady_clock::time_point FNextReopen{};

    std::mutex FUsersMutex;
    std::condition_variable FUsersLeft;
    int FUsers = 0;
    bool FClosing = false;
};

// Holds a port entered for the length of one call.
class TPortCall {
public:
    explicit TPortCall(TSerialPort& port) : FPort(port), FEntered(port.Enter()) {}
    ~TPortCall() {
        if (FEntered) {
            FPort.Leave();
        }
    }
    TPortCall(const TPortCall&) = delete;
    TPortCall& operator=(const TPortCall&) = delete;

    bool Entered() const { return FEntered; }

private:
    TSerialPort& FPort;
    const bool FEntered;
};
