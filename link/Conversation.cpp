#include "Conversation.h"

#include "WireCodes.h"

#include "vcl/SysUtils.h"

namespace {

// The credit display keeps eight digits of the total's magnitude, and the total goes on from
// what it shows: summed in 64 bits first, so no sum overflows.
constexpr std::int64_t TotalModulus = 100'000'000;

std::int64_t AsShownOnTheCreditDisplay(std::int64_t Sum) {
    return (Sum < 0 ? -Sum : Sum) % TotalModulus;
}

// Counts past the largest count wrap around instead of overflowing.
std::int32_t NextCount(std::int32_t Count) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Count) + 1u);
}

} // namespace

const String& ToggleCaption(TToggleState State) {
    static const String captions[] = {"Disable BA", "Enable BA", "Enable"};
    return captions[static_cast<int>(State)];
}

TConversation::TConversation(const TBillSwitches& Switches, TConversationOutput& Output)
    : FSwitches(&Switches), FOutput(&Output) {}

void TConversation::BeginUnit() {
    FLineHeld = false;
}

TConversationView TConversation::View() const {
    TConversationView view = FView;
    view.TotalShown = CreditTotal;
    view.Toggle = ToggleState;
    return view;
}

void TConversation::Received(const std::uint8_t* Buffer, int Count, TTime Now) {
    // A held report that has waited too long expires before this batch is taken.
    Advance(Now);
    if (FRecord)
        FRecord->Batch(Buffer, Count);
    ShowLinked(true);
    // A type byte decides its escrow report and is then handled as a code of its own as well
    // (0x81 0x10 decides bill type 1 and credits): a held report's type byte is not skipped by
    // the loop below, nor is an inline one consumed there.
    if (Count > 0)
        TakeHeldReport(Buffer[0]);
    for (int p = 0; p < Count; ++p) {
        FPosition = p;
        if (Buffer[p] != WireCode::Escrow)
            HandleCode(Buffer[p]);
        else if (p + 1 < Count)
            DecideEscrow(Buffer[p + 1]);
        else
            HeldReportSince = Now;
    }
    FPosition = -2;
    SendAnswers();
    if (FRecord)
        FRecord->BatchHandled();
}

void TConversation::ShowLinked(bool Linked) {
    if (FView.Linked == Linked)
        return;
    FView.Linked = Linked;
    if (FRecord)
        FRecord->Link(Linked);
}

void TConversation::Decided(int BillType, TConversationRecord::TDecision How) {
    if (FRecord)
        FRecord->Decision(FPosition, BillType, How);
}

void TConversation::DeviceLost() {
    ShowLinked(false);
    ExpireHeldReport();
    // A device that comes back holds no bill that this escrow was about.
    EndEscrow();
    ForgetBill();
}

void TConversation::Advance(TTime Now) {
    if (HeldReportSince && Now >= *HeldReportSince + TypeByteBound)
        ExpireHeldReport();
}

std::optional<TTime> TConversation::NextDeadline() const {
    if (!HeldReportSince)
        return std::nullopt;
    return *HeldReportSince + TypeByteBound;
}

// Every code's line is logged before what it does (its answer's line, a note) is.
void TConversation::HandleCode(std::uint8_t Code) {
    if (HasLogLine(Code))
        FOutput->Log(ReceiveLine(Code));
    switch (Code) {
    case WireCode::Credited:
        Credit();
        return;
    case WireCode::Returned:
        BillReturned();
        return;
    case WireCode::PowerUpFirst:
    case WireCode::PowerUpSecond:
        PowerUpReport();
        return;
    default:
        if (Code >= WireCode::FirstEscrowEnding && Code <= WireCode::LastEscrowEnding)
            EscrowEnding();
        return; // 0x2F changes nothing; any other byte is no code: no line, no effect
    }
}

void TConversation::Credit() {
    FView.DecisionButtons = false;
    CreditCount = NextCount(CreditCount);
    FView.CountShown = CreditCount;
    FView.EscrowShown = 0;
    const std::int32_t value = CreditedValue();
    CreditTotal = AsShownOnTheCreditDisplay(CreditTotal + value);
    if (FRecord)
        FRecord->Credit(FPosition, CreditCount, EscrowBill.BillType, value, CreditTotal,
                        EscrowBill.Open);
    EscrowBill.Open = false;
}

// The acceptor stacked the bill it last reported, whatever the operator's switches said of it.
std::int32_t TConversation::CreditedValue() {
    if (EscrowBill.BillType != 0 && !EscrowBill.HasValue)
        FOutput->Note(Format("bill type %d credited as 0: %s", EscrowBill.BillType,
                             EscrowBill.Refusal.c_str()));
    return EscrowBill.Value;
}

void TConversation::BillReturned() {
    EscrowBill.Open = false;
    FView.DecisionButtons = false;
    FView.EscrowShown = 0;
}

void TConversation::EscrowEnding() {
    if (EscrowActive != 1)
        return;
    FView.EscrowShown = 0;
    EscrowActive = 0;
    FView.DecisionButtons = false;
}

void TConversation::PowerUpReport() {
    Answer(WireCode::Accept);
    ToggleState = TToggleState::Enable;
    // A device that has just powered up holds no bill.
    EndEscrow();
    ForgetBill();
}

void TConversation::EndEscrow() {
    FView.EscrowShown = 0;
    EscrowActive = 0;
    DecisionPending = 0;
    FView.DecisionButtons = false;
}

// As at start: a 0x10 from now on until the next escrow report credits no bill, and 0.
void TConversation::ForgetBill() {
    EscrowBill = TEscrowBill{};
}

void TConversation::DecideEscrow(std::uint8_t TypeByte) {
    FOutput->Log(EscrowLine(TypeByte));
    EscrowActive = 1;
    const int billType = BillTypeOf(TypeByte);
    RecordBill(billType);
    using TDecision = TConversationRecord::TDecision;
    if (!FSwitches->BillEnabled(billType)) {
        Decided(billType, TDecision::Rejected);
        Answer(WireCode::Reject);
        return;
    }
    if (!EscrowBill.HasValue) {
        // Nothing is sent for this bill and its state stays as it was; the codes after this one
        // are still handled in order.
        Decided(billType, TDecision::Refused);
        FOutput->RefuseBillValue(EConvertError(EscrowBill.Refusal));
        return;
    }
    BillValue = EscrowBill.Value;
    FView.EscrowShown = BillValue;
    if (FSwitches->AcceptsAtOnce()) {
        Decided(billType, TDecision::Accepted);
        Answer(WireCode::Accept);
        return;
    }
    Decided(billType, TDecision::Held);
    DecisionPending = 1;
    FView.DecisionButtons = true;
}

void TConversation::RecordBill(int BillType) {
    EscrowBill = TEscrowBill{};
    EscrowBill.BillType = BillType;
    EscrowBill.Open = true;
    try {
        EscrowBill.Value = StrToInt(FSwitches->BillCaption(BillType));
        EscrowBill.HasValue = true;
    } catch (const EConvertError& E) {
        EscrowBill.Refusal = E.Message();
    }
}

// The first byte of a batch is the type byte of an escrow report held from the batch before.
void TConversation::TakeHeldReport(std::uint8_t FirstByte) {
    if (!HeldReportSince)
        return;
    HeldReportSince.reset();
    FPosition = -1;
    DecideEscrow(FirstByte);
}

// A held escrow report whose type byte never came is logged without one and decides no bill.
void TConversation::ExpireHeldReport() {
    if (!HeldReportSince)
        return;
    HeldReportSince.reset();
    FOutput->Log(ReceiveLine(WireCode::Escrow));
    if (FRecord)
        FRecord->HeldReportExpired();
}

void TConversation::Accept() {
    if (!DecisionOpen())
        return;
    DecisionPending = 0;
    const std::int32_t wasActive = EscrowActive;
    EscrowActive = 0;
    if (SendNow(WireCode::Accept, TConversationRecord::TSendCause::Accept)) {
        Decided(EscrowBill.BillType, TConversationRecord::TDecision::OperatorAccepted);
        return;
    }
    DecisionPending = 1;
    EscrowActive = wasActive;
}

void TConversation::Reject() {
    if (!DecisionOpen())
        return;
    DecisionPending = 0;
    if (SendNow(WireCode::Reject, TConversationRecord::TSendCause::Reject))
        Decided(EscrowBill.BillType, TConversationRecord::TDecision::OperatorRejected);
    else
        DecisionPending = 1;
}

void TConversation::Reset() {
    const std::int32_t wasPending = DecisionPending;
    DecisionPending = 0;
    // A reset returns a bill held in escrow, so the escrow display no longer shows one.
    const std::int32_t wasShown = FView.EscrowShown;
    if (EscrowActive == 1)
        FView.EscrowShown = 0;
    if (SendNow(WireCode::Reset, TConversationRecord::TSendCause::Reset))
        return;
    // The acceptor did not get the reset: it still holds what it held.
    DecisionPending = wasPending;
    FView.EscrowShown = wasShown;
}

void TConversation::Toggle() {
    // The caption decides: exactly "Disable BA" disables, anything else enables.
    if (ToggleState == TToggleState::DisableBA) {
        ToggleState = TToggleState::EnableBA;
        SendNow(WireCode::Disable, TConversationRecord::TSendCause::Toggle);
    } else {
        ToggleState = TToggleState::DisableBA;
        SendNow(WireCode::Enable, TConversationRecord::TSendCause::Toggle);
    }
}

void TConversation::ClearCredit() {
    FView.CountShown = 0;
}

void TConversation::Answer(std::uint8_t Code) {
    FAnswers.push_back(Code);
    if (FRecord)
        FAnswered.push_back(FPosition);
    FOutput->Log(SendLine(Code));
}

void TConversation::SendAnswers() {
    if (FAnswers.empty())
        return;
    const bool sent = Transmit(FAnswers.data(), FAnswers.size());
    if (FRecord)
        for (std::size_t i = 0; i < FAnswers.size(); ++i)
            FRecord->Sent(FAnswers[i], TConversationRecord::TSendCause::Answer, FAnswered[i], sent);
    FAnswers.clear();
    FAnswered.clear();
}

bool TConversation::SendNow(std::uint8_t Code, TConversationRecord::TSendCause Cause) {
    const bool sent = Transmit(&Code, 1);
    FOutput->Log(SendLine(Code));
    if (FRecord)
        FRecord->Sent(Code, Cause, -2, sent);
    return sent;
}

// Once a send of this unit has not gone out, the rest of the unit's sends fail at once: a line
// that holds off costs one bound per unit, not one per byte. A send that does not go out shows
// as a lost link; the escrow stays, since the acceptor may still hold the bill and the operator
// may decide again once the line takes bytes.
bool TConversation::Transmit(const std::uint8_t* Bytes, std::size_t Count) {
    if (!FLineHeld && FOutput->Send(Bytes, Count))
        return true;
    FLineHeld = true;
    ShowLinked(false);
    return false;
}
