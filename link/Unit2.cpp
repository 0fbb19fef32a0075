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

// Closing the port clears the event mask, aborts the read and then closes the handle; those
// failures are no loss.
bool PortIsClosing() {
    return errno == ECANCELED || errno == EINVAL || errno == EBADF;
}

// The receiver's side of the link: it reads batches and tells the window's thread about them and
// about the device's loss, once per loss.
class Receiver {
public:
    // False once the application is ending, or the port is gone.
    bool Step();

private:
    // A call failed: reports the loss unless the port is closing, then backs off.
    bool Failed();
    bool HandOver(DWORD Count);

    std::array<std::uint8_t, LargestBatch + 1> FBuffer{};
    bool FLossReported = false;
};

bool Receiver::Step() {
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(PortHandle, &errors, &status))
        return !PortIsGone() && Failed();
    if (status.cbInQue == 0) {
        // Sleep in the driver until input is queued, instead of asking back to back.
        DWORD events = 0;
        return WaitCommEvent(PortHandle, &events, nullptr) || Failed();
    }
    DWORD count = 0;
    const BOOL read = ReadFile(PortHandle, FBuffer.data(), LargestBatch, &count, nullptr);
    if (count > 0)
        return HandOver(count);
    return read || Failed();
}

bool Receiver::Failed() {
    const bool lost = !PortIsClosing() && !FLossReported;
    std::this_thread::sleep_for(FailureBackOff);
    if (!lost)
        return true;
    FLossReported = true;
    return TThread::Synchronize([] { HandleLinkLost(); });
}

bool Receiver::HandOver(DWORD Count) {
    FLossReported = false;
    const int batchSize = static_cast<int>(Count);
    return TThread::Synchronize([&] { HandleReceived(FBuffer.data(), batchSize); });
}

} // namespace

RS232::RS232(bool CreateSuspended) : TThread(CreateSuspended) {}

RS232::~RS232() = default;

void RS232::Execute() {
    SetFreeOnTerminate(true);
    SetCommMask(PortHandle, EV_RXCHAR);
    Receiver receiver;
    while (!Terminated() && receiver.Step()) {
    }
}
