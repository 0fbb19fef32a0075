/*
 * Carries out one parsed request and writes its result as text. RunRequest picks the command;
 * credits, log and sessions each build a reader of their own, which hands rows to a callback that
 * writes them as they come, while prune and backup leave the work to one call and report its
 * figures. The three reading commands return whether their reader skipped nothing, and that result
 * goes back to the caller. Exceptions are not caught here.
 */
#include "BaJournalCommands.h"

#include "JournalReader.h"
#include "ReaderBackup.h"
#include "ReaderCsv.h"
#include "ReaderLog.h"
#include "ReaderPrune.h"
#include "ReaderTime.h"

namespace {

using std::to_string;

// A reader of the request's journal that tells each row it skips on Errors.
TJournalReader ReaderOf(const TBaJournalRequest& Request, std::ostream& Errors) {
    // The callback keeps a reference to Errors, so the stream must outlive the reader; each
    // command holds its reader as a local.
    return TJournalReader(Request.Path, [&Errors](const std::string& Line) {
        Errors << "ba-journal: " << Line << '\n';
    });
}

// The reader is made before the header line is written, so a constructor that throws leaves Out
// untouched. The header's column names must stay in the order of the fields in the callback.
bool WriteCredits(const TBaJournalRequest& Request, std::ostream& Out, std::ostream& Errors) {
    const TJournalReader reader = ReaderOf(Request, Errors);
    Out << "time,session,count,bill_type,value,total\n";
    reader.Credits(Request.Filter, [&](const TJournalCredit& Credit) {
        WriteCsvRow(Out, {LocalTimeText(Credit.TimeUs), to_string(Credit.Session),
                          to_string(Credit.Count), to_string(Credit.BillType),
                          to_string(Credit.Value), to_string(Credit.Total)});
    });
    // Asked only after the rows have been visited, so that those skipped on the way are counted.
    return reader.Skipped() == 0;
}

// Every unit of the chosen sessions is rebuilt, since a line depends on those before it; the
// dates choose which lines are written.
bool WriteLog(const TBaJournalRequest& Request, std::ostream& Out, std::ostream& Errors) {
    const TJournalReader reader = ReaderOf(Request, Errors);
    TLogRebuild rebuild([&](std::int64_t TimeUs, const std::string& Line) {
        if (Request.Filter.Takes(TimeUs))
            Out << LocalTimeText(TimeUs) << "  " << Line << '\n';
    });
    reader.LogUnits(Request.Filter.Session,
                    [&](const TJournalLogUnit& Unit) { rebuild.Take(Unit); });
    return reader.Skipped() == 0;
}

// A session without an end time gets an empty ended field, which keeps the later columns in place.
bool WriteSessions(const TBaJournalRequest& Request, std::ostream& Out, std::ostream& Errors) {
    const TJournalReader reader = ReaderOf(Request, Errors);
    Out << "session,started,ended,port,credits,total\n";
    reader.Sessions([&](const TJournalSessionSummary& Session) {
        WriteCsvRow(Out, {to_string(Session.Id), LocalTimeText(Session.StartedUs),
                          Session.EndedUs ? LocalTimeText(*Session.EndedUs) : "", Session.Port,
                          to_string(Session.Credits), to_string(Session.Total)});
    });
    return reader.Skipped() == 0;
}

// Only exactly 1 takes the singular: 1 gives "1 entry", 0 gives "0 entries".
std::string Counted(std::int64_t Count, const char* One, const char* Many) {
    return to_string(Count) + " " + (Count == 1 ? One : Many);
}

// Request.BeforeUs must hold a value, since it is dereferenced unchecked. At most one line on
// space follows the counts: with 0 bytes given back, 4096 free and Incremental false, it says that
// 4096 bytes are kept for later entries; with Incremental true it says nothing.
void WritePrune(const TBaJournalRequest& Request, std::ostream& Out) {
    const TJournalPruned pruned = PruneJournal(Request.Path, *Request.BeforeUs, Request.Compact);
    Out << "removed " << Counted(pruned.Sessions, "session", "sessions") << " and "
        << Counted(pruned.Entries, "entry", "entries") << '\n';
    if (pruned.GivenBackBytes > 0)
        Out << "the file is " << Counted(pruned.GivenBackBytes, "byte", "bytes") << " smaller\n";
    else if (!pruned.Incremental && pruned.FreeBytes > 0)
        Out << Counted(pruned.FreeBytes, "byte", "bytes")
            << " free in the file are kept for later entries; --compact, with every console "
               "closed, gives them back\n";
}

// The line is written only once the backup has returned its size, so a backup that throws reports
// no file as written.
void WriteBackup(const TBaJournalRequest& Request, std::ostream& Out) {
    const std::int64_t bytes = BackUpJournal(Request.Path, Request.Destination);
    Out << "wrote " << Request.Destination << " (" << Counted(bytes, "byte", "bytes") << ")\n";
}

} // namespace

bool RunRequest(const TBaJournalRequest& Request, std::ostream& Out, std::ostream& Errors) {
    switch (Request.Command) {
    case TBaJournalRequest::TCommand::Help:
        Out << BaJournalUsage;
        return true;
    case TBaJournalRequest::TCommand::Credits:
        return WriteCredits(Request, Out, Errors);
    case TBaJournalRequest::TCommand::Log:
        return WriteLog(Request, Out, Errors);
    case TBaJournalRequest::TCommand::Sessions:
        return WriteSessions(Request, Out, Errors);
    // Prune and backup have no reader here to count skipped rows, so they return true unless they
    // throw.
    case TBaJournalRequest::TCommand::Prune:
        WritePrune(Request, Out);
        return true;
    case TBaJournalRequest::TCommand::Backup:
        WriteBackup(Request, Out);
        return true;
    }
    // Every enumerator returns above; this return covers a value outside them.
    return true;
}
