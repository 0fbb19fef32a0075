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

ConversationRig::ConversationRig() : Talk(Switches, Output), Now(TClock::now()) {}

void ConversationRig::Receive(const Bytes& Batch) {
    Talk.BeginUnit();
    Talk.Received(Batch.data(), static_cast<int>(Batch.size()), Now);
}

void ConversationRig::After(std::chrono::milliseconds Time) {
    Now += Time;
    Talk.Advance(Now);
}
