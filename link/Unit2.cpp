#include "Unit2.h"

#include "HandleReceived.h"
#include "TransactionState.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr DWORD LargestBatch = 4999;
// After a failed poll or wait (a device that went away, a port being closed) the loop pauses this
// long before it asks again, so that a dead line never keeps a processor busy.
constexpr auto FailureBackOff = 100ms;
// How long an operator's command waits for the receiver's hand-over at most, and how often it
// wakes the receiver again meanwhile (a wake-up that came just before the receiver began to wait
// is not seen by that wait).
constexpr auto HandOverBound = 500ms;
constexpr auto WakeAgainEvery = 10ms;

// Hand-overs asked for by the window's thread, begun by the receiver, and done (written inside
// the receiver's last hand-off of one, so on the window's thread).
std::atomic<std::uint64_t> HandOversAsked{0};
std::atomic<std::uint64_t> HandOversBegun{0};
std::uint64_t HandOversDone = 0;
std::atomic<int> RunningReceivers{0};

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
    bool HandOverAsked() const { return HandOversAsked.load() != HandOversBegun.load(); }
    // Hands over the Held bytes already read and everything the driver holds now.
    bool HandOverAll(DWORD Held);
    DWORD ReadQueued(DWORD Offset, DWORD Wanted);

    std::array<std::uint8_t, LargestBatch + 1> FBuffer{};
    bool FLossReported = false;
};

bool Receiver::Step() {
    if (HandOverAsked())
        return HandOverAll(0);
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(PortHandle, &errors, &status))
        return !PortIsGone() && Failed();
    if (status.cbInQue == 0) {
        // Sleep in the driver until input is queued, instead of asking back to back.
        DWORD events = 0;
        return WaitCommEvent(PortHandle, &events, nullptr) || HandOverAsked() || Failed();
    }
    DWORD count = 0;
    const BOOL read = ReadFile(PortHandle, FBuffer.data(), LargestBatch, &count, nullptr);
    // A hand-over cuts the read short: what it got so far goes first.
    if (HandOverAsked())
        return HandOverAll(count);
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

// Only what was queued when the hand-over began is taken: bytes that keep coming meanwhile are
// for the batches after it, so a flood cannot hold the operator's command.
bool Receiver::HandOverAll(DWORD Held) {
    const std::uint64_t asked = HandOversAsked.load();
    HandOversBegun.store(asked);
    COMSTAT status{};
    DWORD queued = ClearCommError(PortHandle, nullptr, &status) ? status.cbInQue : 0;
    DWORD count = Held;
    for (;;) {
        if (count == LargestBatch || (queued == 0 && count > 0)) {
            if (!HandOver(count))
                return false;
            count = 0;
        }
        if (queued == 0)
            break;
        const DWORD got = ReadQueued(count, std::min(queued, LargestBatch - count));
        // Nothing more to be had (the read was cut short or failed): hand over what there is.
        queued = got == 0 ? 0 : queued - got;
        count += got;
    }
    return TThread::Synchronize([asked] { HandOversDone = std::max(HandOversDone, asked); });
}

DWORD Receiver::ReadQueued(DWORD Offset, DWORD Wanted) {
    if (Wanted == 0)
        return 0;
    DWORD got = 0;
    // The bytes are queued already, so the read returns as soon as it has them.
    ReadFile(PortHandle, FBuffer.data() + Offset, Wanted, &got, nullptr);
    return got;
}

} // namespace

RS232::RS232(bool CreateSuspended) : TThread(CreateSuspended) {}

RS232::~RS232() = default;

void RS232::Execute() {
    SetFreeOnTerminate(true);
    SetCommMask(PortHandle, EV_RXCHAR);
    ++RunningReceivers;
    Receiver receiver;
    while (!Terminated() && receiver.Step()) {
    }
    --RunningReceivers;
}

bool ReceiverRunning() {
    return RunningReceivers.load() > 0;
}

void HandOverReceived() {
    if (!ReceiverRunning())
        return;
    const std::uint64_t asked = ++HandOversAsked;
    const auto done = [asked] { return HandOversDone >= asked; };
    const auto giveUp = std::chrono::steady_clock::now() + HandOverBound;
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        // Ends the receiver's wait or read, so that it hands over what it has.
        if (HandOversBegun.load() < asked)
            PurgeComm(PortHandle, PURGE_RXABORT);
        TThread::ServeHandOffsUntil(done, WakeAgainEvery);
    }
}
