/*
 * Runs one parsed request and writes its result as text to the given stream. RunRequest picks the
 * writer by Command; the reading ones build a TJournalReader first and print from its callbacks,
 * so rows go out as they are read instead of being gathered here. A batch whose events cannot be
 * unpacked throws out of the reading, so credit rows or log lines already written stay in the
 * output.
 */
#include "BaJournalCommands.h"

#include "JournalReader.h"
#include "ReaderCsv.h"
#include "ReaderLog.h"
#include "ReaderPrune.h"
#include "ReaderTime.h"

namespace {

using std::to_string;

void WriteCredits(const TBaJournalRequest& Request, std::ostream& Out) {
    const TJournalReader reader(Request.Path);
    Out << "time,session,count,bill_type,value,total\n";
    reader.Credits(Request.Filter, [&](const TJournalCredit& Credit) {
        WriteCsvRow(Out, {LocalTimeText(Credit.TimeUs), to_string(Credit.Session),
                          to_string(Credit.Count), to_string(Credit.BillType),
                          to_string(Credit.Value), to_string(Credit.Total)});
    });
}

// Every unit of the chosen sessions is rebuilt, since a line depends on those before it; the
// dates choose which lines are written.
void WriteLog(const TBaJournalRequest& Request, std::ostream& Out) {
    const TJournalReader reader(Request.Path);
    // Takes compares only the line's time; the session has already been chosen by the query in
    // LogUnits.
    TLogRebuild rebuild([&](std::int64_t TimeUs, const std::string& Line) {
        if (Request.Filter.Takes(TimeUs))
            Out << LocalTimeText(TimeUs) << "  " << Line << '\n';
    });
    reader.LogUnits(Request.Filter.Session,
                    [&](const TJournalLogUnit& Unit) { rebuild.Take(Unit); });
}

void WriteSessions(const TBaJournalRequest& Request, std::ostream& Out) {
    const TJournalReader reader(Request.Path);
    Out << "session,started,ended,port,credits,total\n";
    // Sessions adds up the credits of the whole journal before its first callback, so a damaged
    // batch leaves only the heading written.
    reader.Sessions([&](const TJournalSessionSummary& Session) {
        WriteCsvRow(Out, {to_string(Session.Id), LocalTimeText(Session.StartedUs),
                          Session.EndedUs ? LocalTimeText(*Session.EndedUs) : "", Session.Port,
                          to_string(Session.Credits), to_string(Session.Total)});
    });
}

// Only 1 takes the singular: 0 gives "0 sessions", 1 gives "1 session".
std::string Counted(std::int64_t Count, const char* One, const char* Many) {
    return to_string(Count) + " " + (Count == 1 ? One : Many);
}

void WritePrune(const TBaJournalRequest& Request, std::ostream& Out) {
    // A prune request must arrive with BeforeUs set; the dereference relies on it.
    const TJournalPruned pruned = PruneJournal(Request.Path, *Request.BeforeUs);
    Out << "removed " << Counted(pruned.Sessions, "session", "sessions") << " and "
        << Counted(pruned.Entries, "entry", "entries") << '\n';
}

} // namespace

void RunRequest(const TBaJournalRequest& Request, std::ostream& Out) {
    switch (Request.Command) {
    case TBaJournalRequest::TCommand::Help:
        Out << BaJournalUsage;
        return;
    case TBaJournalRequest::TCommand::Credits:
        WriteCredits(Request, Out);
        return;
    case TBaJournalRequest::TCommand::Log:
        WriteLog(Request, Out);
        return;
    case TBaJournalRequest::TCommand::Sessions:
        WriteSessions(Request, Out);
        return;
    case TBaJournalRequest::TCommand::Prune:
        WritePrune(Request, Out);
        return;
    }
}
