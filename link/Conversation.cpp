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
    FView.Linked = true;
    // A type byte decides its escrow report and is then handled as a code of its own as well
    // (0x81 0x10 decides bill type 1 and credits): a held report's type byte is not skipped by
    // the loop below, nor is an inline one consumed there.
    if (Count > 0)
        TakeHeldReport(Buffer[0], Now);
    for (int p = 0; p < Count; ++p) {
        if (Buffer[p] != WireCode::Escrow)
            HandleCode(Buffer[p]);
        else if (p + 1 < Count)
            DecideEscrow(Buffer[p + 1]);
        else
            HeldReportSince = Now;
    }
    SendAnswers();
}

void TConversation::DeviceLost() {
    FView.Linked = false;
    ExpireHeldReport();
    // A device that comes back holds no bill that this escrow was about.
    EndEscrow();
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

void TConversation::HandleCode(std::uint8_t Code) {
    switch (Code) {
    case WireCode::Credited:
        Credit();
        return;
    case WireCode::Returned:
        BillReturned();
        return;
    case WireCode::OtherStatus:
        FOutput->Log(ReceiveLine(Code));
        return;
    case WireCode::PowerUpFirst:
    case WireCode::PowerUpSecond:
        PowerUpReport(Code);
        return;
    default:
        if (Code >= WireCode::FirstEscrowEnding && Code <= WireCode::LastEscrowEnding)
            EscrowEnding(Code);
        return; // any other byte is no code: no line, no effect
    }
}

void TConversation::Credit() {
    FOutput->Log(ReceiveLine(WireCode::Credited));
    FView.DecisionButtons = false;
    CreditCount = NextCount(CreditCount);
    FView.CountShown = CreditCount;
    FView.EscrowShown = 0;
    CreditTotal = AsShownOnTheCreditDisplay(CreditTotal + CreditedValue());
}

// The acceptor stacked the bill it last reported, whatever the operator's switches said of it.
std::int32_t TConversation::CreditedValue() {
    if (EscrowBill.BillType != 0 && !EscrowBill.HasValue)
        FOutput->Note(Format("bill type %d credited as 0: %s", EscrowBill.BillType,
                             EscrowBill.Refusal.c_str()));
    return EscrowBill.Value;
}

void TConversation::BillReturned() {
    FOutput->Log(ReceiveLine(WireCode::Returned));
    FView.DecisionButtons = false;
    FView.EscrowShown = 0;
}

void TConversation::EscrowEnding(std::uint8_t Code) {
    FOutput->Log(ReceiveLine(Code));
    if (EscrowActive != 1)
        return;
    FView.EscrowShown = 0;
    EscrowActive = 0;
    FView.DecisionButtons = false;
}

void TConversation::PowerUpReport(std::uint8_t Code) {
    FOutput->Log(ReceiveLine(Code));
    Answer(WireCode::Accept);
    ToggleState = TToggleState::Enable;
    // A device that has just powered up holds no bill.
    EndEscrow();
}

void TConversation::EndEscrow() {
    FView.EscrowShown = 0;
    EscrowActive = 0;
    DecisionPending = 0;
    FView.DecisionButtons = false;
}

void TConversation::DecideEscrow(std::uint8_t TypeByte) {
    FOutput->Log(EscrowLine(TypeByte));
    EscrowActive = 1;
    const int billType = BillTypeOf(TypeByte);
    RecordBill(billType);
    if (!FSwitches->BillEnabled(billType)) {
        Answer(WireCode::Reject);
        return;
    }
    if (!EscrowBill.HasValue) {
        // Nothing is sent for this bill and its state stays as it was; the codes after this one
        // are still handled in order.
        FOutput->RefuseBillValue(EConvertError(EscrowBill.Refusal));
        return;
    }
    BillValue = EscrowBill.Value;
    FView.EscrowShown = BillValue;
    if (FSwitches->AcceptsAtOnce()) {
        Answer(WireCode::Accept);
        return;
    }
    DecisionPending = 1;
    FView.DecisionButtons = true;
}

void TConversation::RecordBill(int BillType) {
    EscrowBill = TEscrowBill{};
    EscrowBill.BillType = BillType;
    try {
        EscrowBill.Value = StrToInt(FSwitches->BillCaption(BillType));
        EscrowBill.HasValue = true;
    } catch (const EConvertError& E) {
        EscrowBill.Refusal = E.Message();
    }
}

// The first byte of a batch is the type byte of an escrow report held from the batch before,
// unless that report has waited too long.
void TConversation::TakeHeldReport(std::uint8_t FirstByte, TTime Now) {
    Advance(Now);
    if (!HeldReportSince)
        return;
    HeldReportSince.reset();
    DecideEscrow(FirstByte);
}

// A held escrow report whose type byte never came is logged without one and decides no bill.
void TConversation::ExpireHeldReport() {
    if (!HeldReportSince)
        return;
    HeldReportSince.reset();
    FOutput->Log(ReceiveLine(WireCode::Escrow));
}

void TConversation::Accept() {
    if (!DecisionOpen())
        return;
    DecisionPending = 0;
    const std::int32_t wasActive = EscrowActive;
    EscrowActive = 0;
    if (SendNow(WireCode::Accept))
        return;
    DecisionPending = 1;
    EscrowActive = wasActive;
}

void TConversation::Reject() {
    if (!DecisionOpen())
        return;
    DecisionPending = 0;
    if (!SendNow(WireCode::Reject))
        DecisionPending = 1;
}

void TConversation::Reset() {
    const std::int32_t wasPending = DecisionPending;
    DecisionPending = 0;
    // A reset returns a bill held in escrow, so the escrow display no longer shows one.
    const std::int32_t wasShown = FView.EscrowShown;
    if (EscrowActive == 1)
        FView.EscrowShown = 0;
    if (SendNow(WireCode::Reset))
        return;
    // The acceptor did not get the reset: it still holds what it held.
    DecisionPending = wasPending;
    FView.EscrowShown = wasShown;
}

void TConversation::Toggle() {
    // The caption decides: exactly "Disable BA" disables, anything else enables.
    if (ToggleState == TToggleState::DisableBA) {
        ToggleState = TToggleState::EnableBA;
        SendNow(WireCode::Disable);
    } else {
        ToggleState = TToggleState::DisableBA;
        SendNow(WireCode::Enable);
    }
}

void TConversation::ClearCredit() {
    FView.CountShown = 0;
}

void TConversation::Answer(std::uint8_t Code) {
    FAnswers.push_back(Code);
    FOutput->Log(SendLine(Code));
}

void TConversation::SendAnswers() {
    if (FAnswers.empty())
        return;
    Transmit(FAnswers.data(), FAnswers.size());
    FAnswers.clear();
}

bool TConversation::SendNow(std::uint8_t Code) {
    const bool sent = Transmit(&Code, 1);
    FOutput->Log(SendLine(Code));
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
    FView.Linked = false;
    return false;
}
