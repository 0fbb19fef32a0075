#include "ConsoleJournal.h"

#include "Journal.h"
#include "JournalEvents.h"
#include "PortDiagnostics.h"

#include "vcl/Classes.h"
#include "vcl/Dialogs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#ifndef BA_VERSION
#define BA_VERSION "unknown"
#endif

namespace {

constexpr const char* JournalKey = "journal=";
constexpr int FirstLineAfterTheSettings = 3;

const char* CauseName(TConversationRecord::TSendCause Cause) {
    static const char* const names[] = {"answer", "accept", "reject", "reset", "toggle"};
    return names[static_cast<int>(Cause)];
}

const char* DecisionName(TConversationRecord::TDecision How) {
    static const char* const names[] = {"accepted", "rejected",          "held",
                                        "refused",  "operator accepted", "operator rejected"};
    return names[static_cast<int>(How)];
}

bool StartsWithKey(const String& Line) {
    const std::size_t length = std::char_traits<char>::length(JournalKey);
    return Line.size() >= length &&
           std::equal(JournalKey, JournalKey + length, Line.begin(), [](char Key, char C) {
               return Key == std::tolower(static_cast<unsigned char>(C));
           });
}

TJournalEntry EntryOf(TJournalEntry::TKind Kind) {
    TJournalEntry entry;
    entry.Kind = Kind;
    entry.TimeUs = JournalNowUs();
    return entry;
}

// Told on the writer's thread: standard error at once, the operator once the window's thread
// gets to it.
void ReportFailure(const TJournalNotice& Notice) {
    ReportToOperator((Notice.Path + ": " + Notice.Reason).c_str());
    const String text = "The journal " + Notice.Path + " cannot be written: " + Notice.Reason;
    TThread::Queue([text] { ShowMessage(text); });
}

} // namespace

String JournalPathOf(const TStrings& CommIni) {
    for (int i = FirstLineAfterTheSettings; i < CommIni.Count(); ++i) {
        const String line = CommIni.Strings(i);
        if (!StartsWithKey(line))
            continue;
        const String path = line.substr(std::char_traits<char>::length(JournalKey));
        return path.empty() ? path : std::filesystem::absolute(path).string();
    }
    return String();
}

TConsoleJournal::TConsoleJournal(const String& Path, const String& Port, const String& Settings)
    : FJournal(std::make_unique<TJournal>(Path, TJournalSession{Port, Settings, BA_VERSION},
                                          ReportFailure)) {}

TConsoleJournal::~TConsoleJournal() = default;

void TConsoleJournal::Add(TJournalEntry&& Entry) {
    FJournal->Add(std::move(Entry));
}

void TConsoleJournal::Action(const String& Button, const String& Shown) {
    TJournalEntry entry = EntryOf(TJournalEntry::TKind::Action);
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
    FBatch = std::make_unique<TJournalEntry>(EntryOf(TJournalEntry::TKind::Batch));
    FBatch->Bytes.assign(Bytes, Bytes + Count);
}

void TConsoleJournal::BatchHandled() {
    if (FBatch)
        Add(std::move(*FBatch));
    FBatch.reset();
}

void TConsoleJournal::AddToBatch(const TBatchEvent& Event) {
    AppendBatchEvent(FBatch->Events, Event);
}

void TConsoleJournal::Sent(std::uint8_t Code, TSendCause Cause, int Position, bool WentOut) {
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
    if (FBatch && Position != -2) {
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
                             std::int64_t Total) {
    if (!FBatch)
        return;
    AddToBatch({.Kind = TBatchEvent::TKind::Credit,
                .Position = Position,
                .Code = static_cast<std::uint8_t>(BillType),
                .Count = Count,
                .Value = Value,
                .Total = Total});
    FBatch->HoldsCredit = true;
}

void TConsoleJournal::Link(bool Linked) {
    TJournalEntry entry = EntryOf(TJournalEntry::TKind::Link);
    entry.Cause = Linked ? "back" : "lost";
    Add(std::move(entry));
}
