/*
 * Runs three queries over one read-only database and hands the results to callbacks. Credits and
 * LogUnits go row by row, passing a batch's packed events through EventsOf; Sessions first gathers
 * the session rows, then calls Credits to count and sum before it hands over any. The objects
 * passed to the callbacks live only for the call, so a callback must copy what it keeps.
 */
#include "JournalReader.h"

#include "ReaderError.h"

#include <map>
#include <utility>

namespace {

const char* const SessionsSql = "SELECT id, started_us, ended_us, port FROM session ORDER BY id";

// Credits are events of batches; a batch without events has none.
const char* const CreditsSql = R"sql(
SELECT seq, session, time_us, events FROM entry
WHERE kind = 'batch' AND length(events) > 0 AND (?1 IS NULL OR session = ?1)
    AND (?2 IS NULL OR time_us >= ?2) AND (?3 IS NULL OR time_us < ?3)
ORDER BY seq
)sql";

// Several consoles can write at once, so seq alone would mix their entries; sorting by session
// first keeps each one's together.
const char* const LogSql = R"sql(
SELECT seq, session, time_us, kind, code, cause, bytes, text, events FROM entry
WHERE kind IN ('batch', 'sent', 'expired', 'action') AND (?1 IS NULL OR session = ?1)
ORDER BY session, seq
)sql";

namespace CreditColumn {
// These are column numbers and must follow the SELECT in CreditsSql, as those of LogColumn must
// follow LogSql.
enum { Seq, Session, Time, Events };
}

namespace LogColumn {
enum { Seq, Session, Time, Kind, Code, Cause, Bytes, Text, Events };
}

TJournalEntry::TKind KindOf(const std::string& Kind) {
    using TKind = TJournalEntry::TKind;
    if (Kind == "batch")
        return TKind::Batch;
    if (Kind == "sent")
        return TKind::Sent;
    // Anything else counts as an action, which holds only while LogSql selects just these four
    // kinds; a kind added there needs a case here.
    return Kind == "expired" ? TKind::Expired : TKind::Action;
}

TJournalEntry LogEntryOf(const TReaderQuery& Row) {
    TJournalEntry entry;
    entry.Kind = KindOf(Row.Text(LogColumn::Kind));
    entry.TimeUs = Row.Integer(LogColumn::Time);
    entry.Bytes = Row.Bytes(LogColumn::Bytes);
    // A missing code becomes -1, as in a new TJournalEntry.
    entry.Code = static_cast<int>(Row.OptionalInteger(LogColumn::Code).value_or(-1));
    entry.Cause = Row.Text(LogColumn::Cause);
    entry.Text = Row.Text(LogColumn::Text);
    return entry;
}

} // namespace

bool TJournalFilter::Takes(std::int64_t TimeUs) const {
    // The start is included and the end is not: since 100 until 200 takes 100 and 199 but not 200.
    // A missing bound sets no limit. CreditsSql applies the same rule.
    return (!SinceUs || TimeUs >= *SinceUs) && (!UntilUs || TimeUs < *UntilUs);
}

TJournalReader::TJournalReader(const std::string& Path)
    : FDatabase(Path, TReaderDatabase::TAccess::Read) {}

std::vector<TBatchEvent> TJournalReader::EventsOf(const TReaderQuery& Row, int SeqColumn,
                                                  int EventsColumn) const {
    std::optional<std::vector<TBatchEvent>> events = UnpackBatchEvents(Row.Bytes(EventsColumn));
    if (!events)
        throw EJournalReadError(FDatabase.Path() + ": entry " +
                                std::to_string(Row.Integer(SeqColumn)) +
                                ": the events of its batch are damaged");
    // The vector sits inside the optional, so without the move it would be copied.
    return std::move(*events);
}

void TJournalReader::Sessions(
    const std::function<void(const TJournalSessionSummary&)>& Take) const {
    std::vector<TJournalSessionSummary> sessions;
    TReaderQuery rows(FDatabase, SessionsSql);
    while (rows.Step())
        sessions.push_back(
            {rows.Integer(0), rows.Integer(1), rows.OptionalInteger(2), rows.Text(3)});
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> taken; // count, sum of values
    Credits({}, [&](const TJournalCredit& Credit) {
        // A session's first credit creates its pair as 0, 0; credits of 500 and 1000 then make it
        // 2, 1500.
        auto& [count, sum] = taken[Credit.Session];
        ++count;
        sum += Credit.Value;
    });
    for (TJournalSessionSummary& session : sessions) {
        // A session without credits gets 0, 0 from the map.
        std::tie(session.Credits, session.Total) = taken[session.Id];
        Take(session);
    }
}

void TJournalReader::Credits(const TJournalFilter& Filter,
                             const std::function<void(const TJournalCredit&)>& Take) const {
    TReaderQuery rows(FDatabase, CreditsSql);
    rows.Bind(1, Filter.Session);
    rows.Bind(2, Filter.SinceUs);
    rows.Bind(3, Filter.UntilUs);
    while (rows.Step())
        for (const TBatchEvent& event : EventsOf(rows, CreditColumn::Seq, CreditColumn::Events))
            if (event.Kind == TBatchEvent::TKind::Credit)
                Take({rows.Integer(CreditColumn::Time), rows.Integer(CreditColumn::Session),
                      event.Count, event.Code, event.Value, event.Total});
}

void TJournalReader::LogUnits(std::optional<std::int64_t> Session,
                              const std::function<void(const TJournalLogUnit&)>& Take) const {
    TReaderQuery rows(FDatabase, LogSql);
    rows.Bind(1, Session);
    while (rows.Step()) {
        TJournalLogUnit unit{rows.Integer(LogColumn::Session), LogEntryOf(rows), {}};
        // Only batches carry events; the other kinds keep an empty list.
        if (unit.Entry.Kind == TJournalEntry::TKind::Batch)
            unit.Events = EventsOf(rows, LogColumn::Seq, LogColumn::Events);
        Take(unit);
    }
}
