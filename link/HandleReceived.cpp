// What the console does with each code the acceptor sends.
#include "Unit2.h"

#include "SendLogged.h"
#include "TransactionState.h"
#include "Unit1.h"
#include "WireCodes.h"

#include "vcl/SysUtils.h"

#include <chrono>
#include <cstdint>

namespace {

// An acceptor sends an escrow report and its type byte back to back; a slow line or a loaded
// machine may part them by a few hundred milliseconds, but a byte that comes later than this
// belongs to another report.
constexpr auto TypeByteBound = std::chrono::milliseconds(750);

void Log(const String& Line) {
    Form1->Memo1->Lines()->Add(Line);
}

void ShowLinkActive() {
    Form1->Label2->SetColor(clGreen);
    Form1->Label2->SetCaption("Linking Now");
}

void ShowLinkLost() {
    Form1->Label2->SetColor(clRed);
    Form1->Label2->SetCaption("No Link");
}

void DisableDecisionButtons() {
    Form1->BitBtn6->SetEnabled(false);
    Form1->BitBtn7->SetEnabled(false);
}

// Counts past the largest count wrap around instead of overflowing.
std::int32_t NextCount(std::int32_t Count) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Count) + 1u);
}

void Credit() {
    Log(ReceiveLine(WireCode::Credited));
    DisableDecisionButtons();
    CreditCount = NextCount(CreditCount);
    Form1->DigitsPanel1->SetValue(CreditCount);
    Form1->DigitsPanel2->SetValue(0);
    // Summed in 64 bits; the panel keeps the last eight digits of the sum.
    Form1->DigitsPanel3->SetValue(std::int64_t{Form1->DigitsPanel3->Value()} + BillValue);
}

void BillReturned() {
    Log(ReceiveLine(WireCode::Returned));
    DisableDecisionButtons();
    Form1->DigitsPanel2->SetValue(0);
}

void EscrowEnding(std::uint8_t Code) {
    Log(ReceiveLine(Code));
    if (EscrowActive != 1)
        return;
    Form1->DigitsPanel2->SetValue(0);
    EscrowActive = 0;
    DisableDecisionButtons();
}

void PowerUpReport(std::uint8_t Code) {
    Log(ReceiveLine(Code));
    SendToAcceptor(WireCode::Accept);
    Form1->BitBtn5->SetCaption("Enable");
}

void TakeEnabledBill(TCheckBox* Switch) {
    BillValue = StrToInt(Switch->Caption());
    Form1->DigitsPanel2->SetValue(BillValue);
    if (Form1->RadioGroup1->ItemIndex() == 1) {
        SendToAcceptor(WireCode::Accept);
        return;
    }
    DecisionPending = 1;
    Form1->BitBtn6->SetEnabled(true);
    Form1->BitBtn7->SetEnabled(true);
}

void DecideEscrow(std::uint8_t TypeByte) {
    Log(EscrowLine(TypeByte));
    EscrowActive = 1;
    TCheckBox* billSwitch = BillTypeSwitch(*Form1, BillTypeOf(TypeByte));
    if (!billSwitch->Checked()) {
        SendToAcceptor(WireCode::Reject);
        return;
    }
    try {
        TakeEnabledBill(billSwitch);
    } catch (const EConvertError& E) {
        // A switch caption that is no number: nothing is sent for this bill and its state stays
        // as it was. The operator is told once the handling is done, so that the codes after
        // this one are still handled in order and the acceptor is answered without delay.
        QueueHandlerException(E);
    }
}

void HandleCode(std::uint8_t Code) {
    switch (Code) {
    case WireCode::Credited:
        Credit();
        return;
    case WireCode::Returned:
        BillReturned();
        return;
    case WireCode::OtherStatus:
        Log(ReceiveLine(Code));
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

// A held escrow report whose type byte never came: it is logged without one and decides no bill.
void ExpireHeldEscrowReport() {
    if (!EscrowReportHeld.Held)
        return;
    EscrowReportHeld = {};
    Log(ReceiveLine(WireCode::Escrow));
}

// The first byte of a batch is the type byte of an escrow report held from the batch before,
// unless that report has waited too long.
void TakeHeldEscrowReport(std::uint8_t FirstByte) {
    if (!EscrowReportHeld.Held)
        return;
    if (std::chrono::steady_clock::now() - EscrowReportHeld.Since > TypeByteBound) {
        ExpireHeldEscrowReport();
        return;
    }
    EscrowReportHeld = {};
    DecideEscrow(FirstByte);
}

} // namespace

void HandleReceived(const std::uint8_t* Buffer, int Count) {
    ShowLinkActive();
    // A type byte decides its escrow report and is then handled as a code of its own as well
    // (0x81 0x10 decides bill type 1 and credits): a held report's type byte is not skipped by
    // the loop below, nor is an inline one consumed there.
    if (Count > 0)
        TakeHeldEscrowReport(Buffer[0]);
    for (int p = 0; p < Count; ++p) {
        if (Buffer[p] != WireCode::Escrow)
            HandleCode(Buffer[p]);
        else if (p + 1 < Count)
            DecideEscrow(Buffer[p + 1]);
        else
            EscrowReportHeld = {true, std::chrono::steady_clock::now()};
    }
}

void HandleLinkLost() {
    ShowLinkLost();
    ExpireHeldEscrowReport();
}

void SendToAcceptor(std::uint8_t Code) {
    if (!SendLogged(*Form1->Memo1->Lines(), Code))
        HandleLinkLost();
}
