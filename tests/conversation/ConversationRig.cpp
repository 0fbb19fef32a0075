/*
 * Records the calls that the conversation makes on its output and record in a form a test can
 * compare, and drives the conversation on a clock moved by hand. Receive and After both work from
 * Now, so no test has to wait in real time. Send's result is how a test makes the line hold off.
 */
#include "ConversationRig.h"

TestSwitches::TestSwitches() {
    for (int i = 0; i < 16; ++i)
        Captions[i] = std::to_string(100 * (i + 1));
    Enabled[0] = Enabled[1] = true;
}

bool RecordingOutput::Send(const std::uint8_t* Bytes, std::size_t Count) {
    Writes.emplace_back(Bytes, Bytes + Count);
    if (LineTakesBytes)
        Sent.insert(Sent.end(), Bytes, Bytes + Count);
    return LineTakesBytes;
}

namespace {

// Byte must be at most 0xFF, as its upper part indexes the digits: 0x2F gives "2F".
std::string Hex(unsigned Byte) {
    const char* digits = "0123456789ABCDEF";
    return {digits[Byte >> 4], digits[Byte & 0x0F]};
}

} // namespace

void RecordingRecord::Batch(const std::uint8_t* Bytes, int Count) {
    std::string event = "batch";
    for (int i = 0; i < Count; ++i)
        event += " " + Hex(Bytes[i]);
    Events.push_back(event);
}

void RecordingRecord::Sent(std::uint8_t Code, TSendCause Cause, int Position, bool WentOut) {
    // The names are indexed by TSendCause's values, so the two must keep the same order.
    const char* causes[] = {"answer", "accept", "reject", "reset", "toggle"};
    std::string event = "sent " + Hex(Code) + " " + causes[static_cast<int>(Cause)];
    // Position -2 is left out, as in "sent 30 reset held", while -1 is printed like an index, as
    // in "sent 02 answer at -1 out".
    if (Position != -2)
        event += " at " + std::to_string(Position);
    Events.push_back(event + (WentOut ? " out" : " held"));
}

void RecordingRecord::Decision(int Position, int BillType, TDecision How) {
    const char* hows[] = {"accepted", "rejected",          "held",
                          "refused",  "operator accepted", "operator rejected"};
    Events.push_back("decision " + std::to_string(BillType) + " " + hows[static_cast<int>(How)] +
                     " at " + std::to_string(Position));
}

void RecordingRecord::Credit(int Position, std::int32_t Count, int BillType, std::int32_t Value,
                             std::int64_t Total, bool OpenBill) {
    Events.push_back("credit at " + std::to_string(Position) + " " + std::to_string(Count) +
                     " type " + std::to_string(BillType) + " value " + std::to_string(Value) +
                     " total " + std::to_string(Total) + (OpenBill ? "" : " no open bill"));
}

ConversationRig::ConversationRig() : Talk(Switches, Output), Now(TClock::now()) {}

void ConversationRig::Receive(const Bytes& Batch) {
    Talk.BeginUnit();
    Talk.Received(Batch.data(), static_cast<int>(Batch.size()), Now);
}

void ConversationRig::After(std::chrono::milliseconds Time) {
    // The clock moves first, so that Advance is given the new time.
    Now += Time;
    Talk.Advance(Now);
}
