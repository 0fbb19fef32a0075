// A conversation with switches and outputs of the test's own: the switches are set by the test,
// every log line, write, refusal and note is recorded, and the line can be made to take no bytes.
#pragma once

#include "Conversation.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

class TestSwitches : public TBillSwitches {
public:
    // Bill types 1 to 16 are worth 100, 200, ..., 1600; types 1 and 2 are enabled.
    TestSwitches();

    bool BillEnabled(int BillType) const override { return Enabled[BillType - 1]; }
    String BillCaption(int BillType) const override { return Captions[BillType - 1]; }
    bool AcceptsAtOnce() const override { return NoEscrow; }

    std::array<bool, 16> Enabled{};
    std::array<String, 16> Captions;
    bool NoEscrow = false;
};

class RecordingOutput : public TConversationOutput {
public:
    void Log(const TLastingLine& Line) override { Logged.push_back(Line.Text()); }
    bool Send(const std::uint8_t* Bytes, std::size_t Count) override;
    void RefuseBillValue(const EConvertError& Error) override { Refusals.push_back(Error.what()); }
    void Note(const String& Text) override { Notes.push_back(Text); }

    bool LineTakesBytes = true;
    Lines Logged;
    std::vector<Bytes> Writes; // every write tried, whether or not it went out
    Bytes Sent;                // every byte that went out, in order
    Lines Refusals;
    Lines Notes;
};

// Every event of the record as a line of text, e.g. "sent 02 answer at 3 out".
class RecordingRecord : public TConversationRecord {
public:
    void Batch(const std::uint8_t* Bytes, int Count) override;
    void BatchHandled() override { Events.push_back("handled"); }
    void Sent(std::uint8_t Code, TSendCause Cause, int Position, bool WentOut) override;
    void HeldReportExpired() override { Events.push_back("expired"); }
    void Decision(int Position, int BillType, TDecision How) override;
    void Credit(int Position, std::int32_t Count, int BillType, std::int32_t Value,
                std::int64_t Total, bool OpenBill) override;
    void Link(bool Linked) override { Events.push_back(Linked ? "link back" : "link lost"); }

    Lines Events;
};

// The conversation and its clock: Now() starts at an arbitrary point and moves only when a test
// moves it.
struct ConversationRig {
    ConversationRig();

    // A batch from the receiver, as a unit of its own.
    void Receive(const Bytes& Batch);
    // Time passes, and the conversation is told.
    void After(std::chrono::milliseconds Time);

    TestSwitches Switches;
    RecordingOutput Output;
    TConversation Talk;
    TTime Now;
};
