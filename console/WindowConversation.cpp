/*
 * Runs one TConversation for the main window, feeding it received batches, the operator's
 * commands, switch changes and the expiry of a single timer. The conversation calls back through
 * the two private bases to read switches, log lines and send bytes. Handled batches, commands and
 * deadlines end in Show, which puts the changed parts of the view on the form and sets the timer
 * again. The conversation reads the switches from a copy, FSwitches, which is renewed only after
 * the bytes already received have been handled.
 */
#include "WindowConversation.h"

#include "PortDiagnostics.h"
#include "PortOps.h"
#include "Unit1.h"
#include "Unit2.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"

namespace {

// The timer's interval for a deadline, rounded up so that it never fires early.
unsigned MillisecondsUntil(TTime Deadline, TTime Now) {
    // A VCL timer with interval 0 does not fire, so a deadline already reached still gets 1 ms.
    if (Deadline <= Now)
        return 1;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(Deadline - Now);
    return static_cast<unsigned>(wait.count());
}

} // namespace

// Runs while the form itself is being constructed, when its control pointers are still null, so no
// control may be touched here; WatchSwitches does that later. The form owns the timer, hence the
// plain pointer.
TWindowConversation::TWindowConversation(TForm1& Form)
    : FForm(Form), FConversation(*this, *this), FDeadlineTimer(new TTimer(&Form)) {
    FDeadlineTimer->SetEnabled(false);
    FDeadlineTimer->SetOnTimer([this](TObject*) { DeadlineReached(); });
}

void TWindowConversation::Received(const std::uint8_t* Buffer, int Count) {
    // Inside HandleReceivedFirst the unit has already begun, and the batch joins it; any other
    // batch is a unit of its own.
    if (!FActing)
        FConversation.BeginUnit();
    FConversation.Received(Buffer, Count, TClock::now());
    Show();
    FBytesHandled += static_cast<std::uint64_t>(Count);
}

void TWindowConversation::DeviceLost() {
    FConversation.DeviceLost();
    Show();
}

void TWindowConversation::Act(const std::function<void(TConversation&)>& Command) {
    // The batches handed over first and the command's own send are one unit: a line that holds
    // off costs one bound per command.
    HandleReceivedFirst();
    Command(FConversation);
    Show();
}

void TWindowConversation::HandleReceivedFirst() {
    FConversation.BeginUnit();
    FActing = true;
    HandOverReceived();
    FActing = false;
}

void TWindowConversation::ClearCredit() {
    FConversation.ClearCredit();
    Show();
}

void TWindowConversation::WatchSwitches() {
    const auto changed = [this](TObject*) { SwitchChanged(); };
    for (int billType = 1; billType <= BillTypes; ++billType)
        BillTypeSwitch(FForm, billType)->OnChange = changed;
    FForm.RadioGroup1->OnChange = changed;
    TakeSwitches();
}

// The control already has its new state here, but BillEnabled and AcceptsAtOnce still answer from
// the old copy until TakeSwitches runs, so the order of these two calls matters.
void TWindowConversation::SwitchChanged() {
    HandleReceivedFirst();
    TakeSwitches();
}

void TWindowConversation::TakeSwitches() {
    for (int billType = 1; billType <= BillTypes; ++billType)
        FSwitches.Enabled[billType - 1] = BillTypeSwitch(FForm, billType)->Checked();
    // Only the radio group's second item means accepting at once; the first item, or none chosen
    // (-1), does not.
    FSwitches.AcceptsAtOnce = FForm.RadioGroup1->ItemIndex() == 1;
}

// BillType must be 1 to 16, as the index is not checked: type 1 reads element 0, type 16 element
// 15.
bool TWindowConversation::BillEnabled(int BillType) const {
    return FSwitches.Enabled[BillType - 1];
}

String TWindowConversation::BillCaption(int BillType) const {
    return BillTypeSwitch(FForm, BillType)->Caption();
}

bool TWindowConversation::AcceptsAtOnce() const {
    return FSwitches.AcceptsAtOnce;
}

void TWindowConversation::Log(const TLastingLine& Line) {
    FForm.Memo1->Lines()->Add(Line);
}

bool TWindowConversation::Send(const std::uint8_t* Bytes, std::size_t Count) {
    const bool sent = SendBytes(Bytes, static_cast<DWORD>(Count));
    if (sent)
        FBytesSent += Count;
    return sent;
}

void TWindowConversation::RefuseBillValue(const EConvertError& Error) {
    // Shown once the window's thread is back in its event loop, so that the codes after this one
    // are handled and answered without waiting for the operator.
    QueueHandlerException(Error);
}

void TWindowConversation::Note(const String& Text) {
    ReportToOperator(Text.c_str());
}

void TWindowConversation::Restart() {
    FConversation = TConversation(*this, *this);
    ShowView(FConversation.View(), true);
    ScheduleDeadline();
}

void TWindowConversation::Show() {
    ShowView(FConversation.View(), false);
    ScheduleDeadline();
}

// The window starts as the conversation does, so only changes need showing.
void TWindowConversation::ShowView(const TConversationView& View, bool Whole) {
    if (Whole || View.Linked != FShown.Linked) {
        FForm.Label2->SetColor(View.Linked ? clGreen : clRed);
        FForm.Label2->SetCaption(View.Linked ? "Linking Now" : "No Link");
    }
    if (Whole || View.DecisionButtons != FShown.DecisionButtons) {
        FForm.BitBtn6->SetEnabled(View.DecisionButtons);
        FForm.BitBtn7->SetEnabled(View.DecisionButtons);
    }
    if (Whole || View.CountShown != FShown.CountShown)
        FForm.DigitsPanel1->SetValue(View.CountShown);
    if (Whole || View.EscrowShown != FShown.EscrowShown)
        FForm.DigitsPanel2->SetValue(View.EscrowShown);
    if (Whole || View.TotalShown != FShown.TotalShown)
        FForm.DigitsPanel3->SetValue(View.TotalShown);
    if (Whole || View.Toggle != FShown.Toggle)
        FForm.BitBtn5->SetCaption(ToggleCaption(View.Toggle));
    // Stored last, since the comparisons above need the view shown before.
    FShown = View;
}

void TWindowConversation::ScheduleDeadline() {
    const std::optional<TTime> deadline = FConversation.NextDeadline();
    // An unchanged deadline leaves the running timer alone.
    if (deadline == FScheduled)
        return;
    FScheduled = deadline;
    FDeadlineTimer->SetEnabled(false);
    if (!deadline)
        return;
    FDeadlineTimer->SetInterval(MillisecondsUntil(*deadline, TClock::now()));
    FDeadlineTimer->SetEnabled(true);
}

void TWindowConversation::DeadlineReached() {
    // The timer stops here, so the stored deadline must go too: if the conversation named the same
    // deadline again, ScheduleDeadline would take it as already set and leave the timer off.
    FScheduled.reset();
    FDeadlineTimer->SetEnabled(false);
    FConversation.Advance(TClock::now());
    Show();
}
