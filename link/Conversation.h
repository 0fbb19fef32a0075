// The conversation with the acceptor: what every received code and every operator's command does
// to the transaction state, what it sends and logs, and what the window is to show.
//
// It holds no widget and reads no clock. Its inputs are batches of received bytes, the operator's
// commands, the switches (read through TBillSwitches at the moment a report is handled) and the
// time, passed in; its outputs go through TConversationOutput, and View() is what the window
// shows. The window's thread is its only user.
#pragma once

#include "vcl/LastingLine.h"
#include "vcl/System.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

using TClock = std::chrono::steady_clock;
using TTime = TClock::time_point;

// The enable/disable toggle: its caption, which decides what its next click sends.
enum class TToggleState { DisableBA, EnableBA, Enable };
const String& ToggleCaption(TToggleState State);

// The operator's sixteen bill-type switches and the escrow setting, as they stand now.
class TBillSwitches {
public:
    virtual ~TBillSwitches() = default;
    // The switch of bill type 1 to 16 is checked.
    virtual bool BillEnabled(int BillType) const = 0;
    // The switch's caption: the bill's value as the operator wrote it.
    virtual String BillCaption(int BillType) const = 0;
    // The escrow setting stands on "No Escrow": enabled bills are taken at once.
    virtual bool AcceptsAtOnce() const = 0;
};

// Where the conversation's outputs go.
class TConversationOutput {
public:
    virtual ~TConversationOutput() = default;
    // Appends one line to the log.
    virtual void Log(const TLastingLine& Line) = 0;
    // Writes Count bytes to the acceptor in one write; true once they have gone out.
    virtual bool Send(const std::uint8_t* Bytes, std::size_t Count) = 0;
    // An enabled bill whose switch caption is no number: the operator is to be told.
    virtual void RefuseBillValue(const EConvertError& Error) = 0;
    // A remark for standard error.
    virtual void Note(const String& Text) = 0;
};

// Where a record of the conversation goes besides the log, event by event as it happens.
class TConversationRecord {
public:
    enum class TSendCause { Answer, Accept, Reject, Reset, Toggle };
    enum class TDecision { Accepted, Rejected, Held, Refused, OperatorAccepted, OperatorRejected };

    virtual ~TConversationRecord() = default;
    // A batch as received, before any of its codes is handled, and the end of its handling (its
    // answers sent): what comes between belongs to it.
    virtual void Batch(const std::uint8_t* Bytes, int Count) = 0;
    virtual void BatchHandled() = 0;
    // A byte sent. An answer names the position in the last batch of the code it answers (-1:
    // the escrow report held over from the batch before); a command's byte has Position -2.
    virtual void Sent(std::uint8_t Code, TSendCause Cause, int Position, bool WentOut) = 0;
    // An escrow report whose type byte never came ("Receive [0x81]").
    virtual void HeldReportExpired() = 0;
    // How an escrow report of BillType was decided (Position: of its report in the batch, as
    // for an answer), or how the operator decided it (Position -2).
    virtual void Decision(int Position, int BillType, TDecision How) = 0;
    // A bill credited by the 0x10 at Position of the batch: the count, the bill last reported
    // (0: none), its value and the total. OpenBill is false when no bill was open: a 0x10 or a
    // 0x11 came since the last escrow report, or no report came since the start, a power-up
    // report or the device's loss; the bill last reported is credited all the same (0: none).
    virtual void Credit(int Position, std::int32_t Count, int BillType, std::int32_t Value,
                        std::int64_t Total, bool OpenBill) = 0;
    // The link shown as lost, or back.
    virtual void Link(bool Linked) = 0;
};

// What the window shows of the conversation.
struct TConversationView {
    bool Linked = false;          // the indicator: green "Linking Now", else red "No Link"
    bool DecisionButtons = false; // Accept and Reject enabled
    std::int32_t CountShown = 0;  // the count display
    std::int32_t EscrowShown = 0; // the escrow display
    std::int64_t TotalShown = 0;  // the credit total display
    TToggleState Toggle = TToggleState::DisableBA;
    friend bool operator==(const TConversationView&, const TConversationView&) = default;
};

// The bill that the acceptor last reported in escrow; a credit is worth its value. A power-up
// report and the device's loss put it back to none, as at start.
struct TEscrowBill {
    int BillType = 0;       // 1 to 16; 0 before any report
    std::int32_t Value = 0; // its switch caption as a number, whether or not the switch is on
    bool HasValue = false;  // false when the caption is no number: it credits 0
    String Refusal;         // why the caption is no number
    bool Open = false;      // reported, and neither credited (0x10) nor given back (0x11) since
};

class TConversation {
public:
    // An escrow report and its type byte come back to back; a slow line or a loaded machine may
    // part them by a few hundred milliseconds, but a byte later than this belongs to another
    // report.
    static constexpr std::chrono::milliseconds TypeByteBound{750};

    TConversation(const TBillSwitches& Switches, TConversationOutput& Output);

    // Events go to Record as well, from now on; nullptr for none.
    void SetRecord(TConversationRecord* Record) { FRecord = Record; }

    // A new unit of work (a batch from the receiver, an operator's command): a line that held
    // off the last send is tried again.
    void BeginUnit();

    // One batch of received bytes, handled code by code; the answers go out in one write.
    void Received(const std::uint8_t* Buffer, int Count, TTime Now);
    // The device is gone (hung up, a poll failed): no link, and the escrow and the bill last
    // reported end with it.
    void DeviceLost();
    // Lets time pass: an escrow report whose type byte has not come within TypeByteBound expires.
    void Advance(TTime Now);
    // When Advance next has something to do.
    std::optional<TTime> NextDeadline() const;

    // The operator's commands. Accept and Reject act only while the decision is open: pending and
    // shown as such; a decision whose send failed stays open.
    void Accept();
    void Reject();
    void Reset();
    void Toggle();
    void ClearCredit();

    bool DecisionOpen() const { return DecisionPending == 1 && FView.DecisionButtons; }
    TConversationView View() const;

    // The transaction state. The flags hold 0 or 1 and are compared with 1.
    std::int32_t DecisionPending = 0; // 1 while a bill in escrow waits for Accept or Reject
    std::int32_t BillValue = 0;       // the value of the last enabled bill reported in escrow
    std::int32_t EscrowActive = 0;    // 1 from an escrow report until Accept or a 0x20-0x29 report
    std::int32_t CreditCount = 0;     // 0x10 reports handled
    std::int64_t CreditTotal = 0;     // what the credit display holds
    TToggleState ToggleState = TToggleState::DisableBA;
    // An escrow report (0x81) that ended its batch, waiting for its type byte: since when.
    std::optional<TTime> HeldReportSince;
    TEscrowBill EscrowBill;

private:
    void HandleCode(std::uint8_t Code);
    void Credit();
    void BillReturned();
    void EscrowEnding();
    void PowerUpReport();
    void ForgetBill();
    void DecideEscrow(std::uint8_t TypeByte);
    void TakeHeldReport(std::uint8_t FirstByte);
    void ExpireHeldReport();
    void RecordBill(int BillType);
    std::int32_t CreditedValue();
    void EndEscrow();

    // An answer within a batch: logged now, sent with the batch's other answers.
    void Answer(std::uint8_t Code);
    void SendAnswers();
    // A command's byte: sent and logged now; false when it did not go out.
    bool SendNow(std::uint8_t Code, TConversationRecord::TSendCause Cause);
    bool Transmit(const std::uint8_t* Bytes, std::size_t Count);

    void ShowLinked(bool Linked);
    void Decided(int BillType, TConversationRecord::TDecision How);

    const TBillSwitches* FSwitches;
    TConversationOutput* FOutput;
    TConversationRecord* FRecord = nullptr;
    TConversationView FView;
    // The answers of the batch being handled, and the positions of the codes they answer.
    std::vector<std::uint8_t> FAnswers;
    std::vector<int> FAnswered;
    int FPosition = -2;     // of the code being handled in the batch, -1 for a held report's byte
    bool FLineHeld = false; // a send of this unit did not go out
};
