#include "Unit2.h"

#include "TransactionState.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

constexpr DWORD LargestBatch = 4999;
// After a failed poll or wait (a device that went away, a port being closed) the loop pauses this
// long before it asks again, so that a dead line never keeps a processor busy.
constexpr auto FailureBackOff = std::chrono::milliseconds(100);

// A closed or never-opened handle stays that way: its handle value is never given out again.
bool PortIsGone() {
    return errno == EBADF;
}

} // namespace

RS232::RS232(bool CreateSuspended) : TThread(CreateSuspended) {}

RS232::~RS232() = default;

void RS232::Execute() {
    SetFreeOnTerminate(true);
    SetCommMask(PortHandle, EV_RXCHAR);
    std::array<std::uint8_t, LargestBatch + 1> buffer{};
    while (!Terminated()) {
        DWORD errors = 0;
        COMSTAT status{};
        if (!ClearCommError(PortHandle, &errors, &status)) {
            if (PortIsGone())
                return;
            std::this_thread::sleep_for(FailureBackOff);
            continue;
        }
        if (status.cbInQue == 0) {
            // Sleep in the driver until input is queued, instead of asking back to back.
            DWORD events = 0;
            if (!WaitCommEvent(PortHandle, &events, nullptr))
                std::this_thread::sleep_for(FailureBackOff);
            continue;
        }
        DWORD count = 0;
        const BOOL read = ReadFile(PortHandle, buffer.data(), LargestBatch, &count, nullptr);
        if (count == 0) {
            if (!read)
                std::this_thread::sleep_for(FailureBackOff);
            continue;
        }
        const int batchSize = static_cast<int>(count);
        if (!Synchronize([&] { HandleReceived(buffer.data(), batchSize); }))
            return; // the application is ending
    }
}
