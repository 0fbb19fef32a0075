/*
 * Turns what happens in the console into time-stamped entries and hands them to the journal's
 * writer. Between Batch and BatchHandled an entry stays open in FBatch and gathers answers,
 * decisions and credits as packed events, so that they reach the writer together with the bytes
 * that caused them. Other happenings are added at once as entries of their own, and so go ahead of
 * a batch that is still open. The writer's notices come back through Tell.
 */
#include "ConsoleJournal.h"

#include "Journal.h"
#include "JournalEvents.h"
#include "JournalNoticeText.h"
#include "PortDiagnostics.h"

#include "vcl/Classes.h"
#include "vcl/Dialogs.h"

#ifndef BA_VERSION
#define BA_VERSION "unknown"
#endif

namespace {

const char* CauseName(TConversationRecord::TSendCause Cause) {
    // The enumerator's value is the index, with no check of its range, so the names must keep the
    // order of TSendCause and a new cause needs a name here.
    static const char* const names[] = {"answer", "accept", "reject", "reset", "toggle"};
    return names[static_cast<int>(Cause)];
}

const char* DecisionName(TConversationRecord::TDecision How) {
    // Indexed like the causes above: the order must be that of TDecision.
    static const char* const names[] = {"accepted", "rejected",          "held",
                                        "refused",  "operator accepted", "operator rejected"};
    return names[static_cast<int>(How)];
}

TJournalEntry EntryOf(TJournalEntry::TKind Kind) {
    TJournalEntry entry;
    entry.Kind = Kind;
    // The time is taken when the entry is made, so a batch carries the time it began, not the time
    // it was handled.
    entry.TimeUs = JournalNowUs();
    return entry;
}

// Told on the writer's thread: standard error at once, the operator in a box once the window's
// thread gets to it.
void Tell(const TJournalNotice& Notice) {
    const TJournalNoticeText text = TextOf(Notice);
    ReportToOperator(text.ErrorLine.c_str());
    // The lambda holds its own copy of the text, since it may run after Tell has returned.
    TThread::Queue([text] { ShowMessage(text.Message, text.Further); });
}

} // namespace

TConsoleJournal::TConsoleJournal(const String& Path, const String& Port, const String& Settings)
    : FJournal(
          std::make_unique<TJournal>(Path, TJournalSession{Port, Settings, BA_VERSION}, Tell)) {}

// Defined here because the header only declares TJournal and TJournalEntry, and std::unique_ptr
// needs the complete types to delete them.
TConsoleJournal::~TConsoleJournal() = default;

void TConsoleJournal::Add(TJournalEntry&& Entry) {
    FJournal->Add(std::move(Entry));
}

void TConsoleJournal::Action(const String& Button, const String& Shown) {
    TJournalEntry entry = EntryOf(TJournalEntry::TKind::Action);
    // Cause serves several kinds: the button's caption here, the reason of a sent code, the name
    // of a decision or the state of the link elsewhere.
    entry.Cause = Button;
    entry.Text = Shown;
    Add(std::move(entry));
}

void TConsoleJournal::Message(const String& Text) {
    TJournalEntry entry = EntryOf(TJournalEntry::TKind::Message);
    entry.Text = Text;
    Add(std::move(entry));
}

void TConsoleJournal::Batch(const std::uint8_t* Bytes, int Count) {
    // BatchHandled must come before the next Batch, since this assignment discards an entry that
    // is still open. The bytes are copied into the entry, so the caller's buffer is not needed
    // afterwards.
    FBatch = std::make_unique<TJournalEntry>(EntryOf(TJournalEntry::TKind::Batch));
    FBatch->Bytes.assign(Bytes, Bytes + Count);
}

void TConsoleJournal::BatchHandled() {
    if (FBatch)
        Add(std::move(*FBatch));
    // Closes the batch: Sent, Decision and Credit test FBatch, and would otherwise go on adding to
    // an entry that has been moved away.
    FBatch.reset();
}

void TConsoleJournal::AddToBatch(const TBatchEvent& Event) {
    // Needs an open batch; the callers test FBatch first.
    AppendBatchEvent(FBatch->Events, Event);
}

void TConsoleJournal::Sent(std::uint8_t Code, TSendCause Cause, int Position, bool WentOut) {
    // Only an answer belongs to the received bytes. A code sent for another cause gets its own
    // entry even while a batch is open.
    if (FBatch && Cause == TSendCause::Answer) {
        AddToBatch({.Kind = TBatchEvent::TKind::Answer, .Position = Position, .Code = Code});
        FBatch->Answered = true;
        FBatch->WentOut = WentOut;
        return;
    }
    TJournalEntry entry = EntryOf(TJournalEntry::TKind::Sent);
    entry.Code = Code;
    entry.Cause = CauseName(Cause);
    entry.WentOut = WentOut;
    Add(std::move(entry));
}

void TConsoleJournal::HeldReportExpired() {
    Add(EntryOf(TJournalEntry::TKind::Expired));
}

void TConsoleJournal::Decision(int Position, int BillType, TDecision How) {
    // A decision at Position -2 is kept out of the batch and gets its own entry, as does one made
    // when no batch is open.
    if (FBatch && Position != -2) {
        // The decision is cast to THow by its value, so both enumerations must list the decisions
        // in the same order.
        AddToBatch({.Kind = TBatchEvent::TKind::Decision,
                    .Position = Position,
                    .Code = static_cast<std::uint8_t>(BillType),
                    .How = static_cast<TBatchEvent::THow>(How)});
        return;
    }
    TJournalEntry entry = EntryOf(TJournalEntry::TKind::Decision);
    entry.Code = BillType;
    entry.Cause = DecisionName(How);
    Add(std::move(entry));
}

// A credit comes only with a received 0x10, so always within a batch.
void TConsoleJournal::Credit(int Position, std::int32_t Count, int BillType, std::int32_t Value,
                             std::int64_t Total, bool OpenBill) {
    if (!FBatch)
        return;
    AddToBatch({.Kind = TBatchEvent::TKind::Credit,
                .Position = Position,
                .Code = static_cast<std::uint8_t>(BillType),
                .Count = Count,
                .Value = Value,
                .Total = Total,
                .OpenBill = OpenBill});
    FBatch->HoldsCredit = true;
}

void TConsoleJournal::Link(bool Linked) {
    TJournalEntry entry = EntryOf(TJournalEntry::TKind::Link);
    entry.Cause = Linked ? "back" : "lost";
    Add(std::move(entry));
}
