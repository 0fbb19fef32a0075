/*
 * Supplies the HandleReceived and HandleLinkLost that the receiver calls in these tests, which
 * record instead of acting, and the fixture that starts, serves and stops a receiver. The records
 * are globals that outlive a test, so SetUp clears them.
 */
#include "LinkTest.h"
#include "PortOps.h"
#include "Unit2.h"

#include "EventWait.h"

std::vector<Bytes> ReceivedBatches;
int LinkLosses = 0;
std::atomic<int> LiveReceivers{0};

namespace {

// The receiver as start-up creates it, counted so that a test can see it end and free itself.
class CountedReceiver : public RS232 {
public:
    CountedReceiver() : RS232(false) { ++LiveReceivers; }
    ~CountedReceiver() override { --LiveReceivers; }
};

} // namespace
std::function<void(const Bytes&)> OnBatch;

void HandleReceived(const std::uint8_t* Buffer, int Count) {
    // Copies the bytes, so the record does not depend on Buffer afterwards.
    ReceivedBatches.emplace_back(Buffer, Buffer + Count);
    if (OnBatch)
        OnBatch(ReceivedBatches.back());
}

void HandleLinkLost() {
    ++LinkLosses;
}

void LinkTest::SetUp() {
    PortHandle = 0;
    TxByte = 0;
    ReceivedBatches.clear();
    LinkLosses = 0;
    OnBatch = nullptr;
}

void LinkTest::TearDown() {
    if (PortHandle != 0 && PortHandle != INVALID_HANDLE_VALUE)
        CloseHandle(PortHandle);
}

void LinkTest::StartReceiver() {
    // No pointer is kept: the receiver frees itself, and LiveReceivers shows when.
    new CountedReceiver;
    // The receiver starts once the event loop runs.
    ASSERT_TRUE(ServeUntil(ReceiverRunning)) << "the receiver did not start";
}

void LinkTest::StopReceiver() {
    // Closing comes first, since that is what makes the receiver end.
    ClosePort(PortHandle);
    EXPECT_TRUE(ServeUntil([] { return LiveReceivers == 0; }))
        << "the receiver must end once its port is closed";
    PortHandle = 0;
}

bool LinkTest::ServeUntil(const std::function<bool()>& Done, std::chrono::milliseconds Bound) {
    return ServeEventsUntil(Done, Bound);
}

void LinkTest::Serve(std::chrono::milliseconds Time) {
    // The condition never holds, so the full time passes.
    ServeUntil([] { return false; }, Time);
}
