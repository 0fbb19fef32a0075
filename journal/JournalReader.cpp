/*
 * Runs one of several SQL queries over the journal and hands each result to the caller's callback.
 * The file's version decides how credits are found: from version 2 on, the credit columns give the
 * sums and pick the batches to unpack, while in version 1 each batch with events is unpacked and
 * the sums are added up here. Rows that cannot be used go through Skip(), which counts them and
 * lets the loop go on.
 */
#include "JournalReader.h"

#include <map>
#include <utility>

namespace {

// For version 1, which has no credit columns; SessionsOfEvents() fills in the sums.
const char* const SessionsSql = "SELECT id, started_us, ended_us, port FROM session ORDER BY id";

// A session's credits are summed from the index entry_credits alone.
const char* const SessionsWithCreditsSql = R"sql(
SELECT s.id, s.started_us, s.ended_us, s.port, coalesce(sum(e.credits), 0),
    coalesce(sum(e.credit_value), 0)
FROM session s LEFT JOIN entry e ON e.session = s.id AND e.credits IS NOT NULL
GROUP BY s.id ORDER BY s.id
)sql";

// In a journal of version 1, credits are events of batches; a batch without events has none.
const char* const CreditEventsSql = R"sql(
SELECT seq, session, time_us, events FROM entry
WHERE kind = 'batch' AND length(events) > 0 AND (?1 IS NULL OR session = ?1)
    AND (?2 IS NULL OR time_us >= ?2) AND (?3 IS NULL OR time_us < ?3)
ORDER BY seq
)sql";

// In one of version 2, only the batches that hold credits are read: which, from the index
// entry_credits alone (every index entry holds its row's seq), sorted, then the rows looked up in
// that order, so that the batches without credits, most of a journal, are never read.
const char* const CreditBatchesSql = R"sql(
SELECT seq, session, time_us, events FROM entry
WHERE seq IN (SELECT seq FROM entry WHERE credits IS NOT NULL
    AND (?2 IS NULL OR time_us >= ?2) AND (?3 IS NULL OR time_us < ?3))
ORDER BY seq
)sql";
// Kept apart from the query above because a plain equality on session, the first column of
// entry_credits, lets SQLite seek straight to that session's part of the index.
const char* const SessionCreditBatchesSql = R"sql(
SELECT seq, session, time_us, events FROM entry
WHERE seq IN (SELECT seq FROM entry WHERE session = ?1 AND credits IS NOT NULL
    AND (?2 IS NULL OR time_us >= ?2) AND (?3 IS NULL OR time_us < ?3))
ORDER BY seq
)sql";

// Every entry that may show in the log, and those of kinds this reader does not know.
const char* const LogSql = R"sql(
SELECT seq, session, time_us, kind, code, cause, bytes, text, events FROM entry
WHERE kind NOT IN ('decision', 'link', 'message', 'gap') AND (?1 IS NULL OR session = ?1)
ORDER BY session, seq
)sql";

namespace CreditColumn {
// Column positions shared by the three credit queries; their SELECT lists must keep this order.
enum { Seq, Session, Time, Events };
}

namespace LogColumn {
// Column positions of LogSql, in the order of its SELECT list.
enum { Seq, Session, Time, Kind, Code, Cause, Bytes, Text, Events };
}

// Has to agree with LogSql: a stored kind that is neither excluded there nor listed here gives
// nothing, and LogUnits() skips its row.
std::optional<TJournalEntry::TKind> LogKindOf(const std::string& Kind) {
    using TKind = TJournalEntry::TKind;
    const std::pair<const char*, TKind> kinds[] = {{"batch", TKind::Batch},
                                                   {"sent", TKind::Sent},
                                                   {"expired", TKind::Expired},
                                                   {"action", TKind::Action}};
    for (const auto& [name, kind] : kinds)
        if (Kind == name)
            return kind;
    return std::nullopt;
}

TJournalEntry LogEntryOf(const TReaderQuery& Row, TJournalEntry::TKind Kind) {
    TJournalEntry entry;
    entry.Kind = Kind;
    entry.TimeUs = Row.Integer(LogColumn::Time);
    entry.Bytes = Row.Bytes(LogColumn::Bytes);
    // A row without a code gives -1, which keeps it apart from a code of 0.
    entry.Code = static_cast<int>(Row.OptionalInteger(LogColumn::Code).value_or(-1));
    entry.Cause = Row.Text(LogColumn::Cause);
    entry.Text = Row.Text(LogColumn::Text);
    return entry;
}

// All three parameters are bound for each credit query, even the one that does not use ?1: SQLite
// numbers parameters up to the highest, here ?3, so ?1 can still be bound. An unset field must
// arrive as NULL for the "IS NULL OR" tests to let all rows through.
void BindFilter(TReaderQuery& Rows, const TJournalFilter& Filter) {
    Rows.Bind(1, Filter.Session);
    Rows.Bind(2, Filter.SinceUs);
    Rows.Bind(3, Filter.UntilUs);
}

} // namespace

// The range is half open, as in the SQL: with SinceUs 100 and UntilUs 200, times 100 and 199 are
// taken and 200 is not. Session is not looked at.
bool TJournalFilter::Takes(std::int64_t TimeUs) const {
    return (!SinceUs || TimeUs >= *SinceUs) && (!UntilUs || TimeUs < *UntilUs);
}

TJournalReader::TJournalReader(const std::string& Path, TSkip Skip)
    : FDatabase(Path, TReaderDatabase::TAccess::Read), FSkip(std::move(Skip)) {}

void TJournalReader::Skip(std::int64_t Seq, const std::string& Why) const {
    // Counts readings, not distinct rows: a damaged batch met by both Credits() and LogUnits()
    // adds two.
    ++FSkipped;
    if (FSkip)
        FSkip(FDatabase.Path() + ": entry " + std::to_string(Seq) + ": " + Why + "; skipped");
}

// The columns are passed in because the events are column 3 in the credit queries and column 8 in
// LogSql.
std::optional<std::vector<TBatchEvent>>
TJournalReader::EventsOf(const TReaderQuery& Row, int SeqColumn, int EventsColumn) const {
    std::optional<std::vector<TBatchEvent>> events = UnpackBatchEvents(Row.Bytes(EventsColumn));
    if (!events)
        Skip(Row.Integer(SeqColumn), "the events of its batch are damaged");
    return events;
}

void TJournalReader::Sessions(
    const std::function<void(const TJournalSessionSummary&)>& Take) const {
    // The columns credits and credit_value exist only from version 2 on, so the other query would
    // fail to prepare on an older file.
    if (FDatabase.Version() >= 2)
        SessionsOfCreditColumns(Take);
    else
        SessionsOfEvents(Take);
}

void TJournalReader::SessionsOfCreditColumns(
    const std::function<void(const TJournalSessionSummary&)>& Take) const {
    TReaderQuery rows(FDatabase, SessionsWithCreditsSql);
    // The values fill TJournalSessionSummary by position, so the SELECT list and the order of its
    // fields must change together.
    while (rows.Step())
        Take({rows.Integer(0), rows.Integer(1), rows.OptionalInteger(2), rows.Text(3),
              rows.Integer(4), rows.Integer(5)});
}

void TJournalReader::SessionsOfEvents(
    const std::function<void(const TJournalSessionSummary&)>& Take) const {
    std::vector<TJournalSessionSummary> sessions;
    TReaderQuery rows(FDatabase, SessionsSql);
    while (rows.Step())
        sessions.push_back(
            {rows.Integer(0), rows.Integer(1), rows.OptionalInteger(2), rows.Text(3)});
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> taken; // count, sum of values
    // One pass over all batches serves all sessions, with an empty filter. Rows skipped on the way
    // are therefore told before the first session is handed over. Credits of 5 and 10 in session 3
    // leave {2, 15} under key 3.
    Credits({}, [&](const TJournalCredit& Credit) {
        auto& [count, sum] = taken[Credit.Session];
        ++count;
        sum += Credit.Value;
    });
    for (TJournalSessionSummary& session : sessions) {
        // A session without credits has no key yet; operator[] adds it as {0, 0}.
        std::tie(session.Credits, session.Total) = taken[session.Id];
        Take(session);
    }
}

void TJournalReader::Credits(const TJournalFilter& Filter,
                             const std::function<void(const TJournalCredit&)>& Take) const {
    // The version is tested first, because both other queries name the credits column. A batch
    // that could not be unpacked when its file was brought to version 2 has no value there, so it
    // is not selected and not reported here.
    const char* const sql = FDatabase.Version() < 2 ? CreditEventsSql
                            : Filter.Session        ? SessionCreditBatchesSql
                                                    : CreditBatchesSql;
    TReaderQuery rows(FDatabase, sql);
    BindFilter(rows, Filter);
    while (rows.Step()) {
        const auto events = EventsOf(rows, CreditColumn::Seq, CreditColumn::Events);
        // A damaged batch, already told by EventsOf(), becomes an empty list and yields no credit.
        // A batch with several credits calls Take once for each, with the same time and session.
        for (const TBatchEvent& event : events.value_or(std::vector<TBatchEvent>()))
            if (event.Kind == TBatchEvent::TKind::Credit)
                Take({rows.Integer(CreditColumn::Time), rows.Integer(CreditColumn::Session),
                      event.Count, event.Code, event.Value, event.Total});
    }
}

void TJournalReader::LogUnits(std::optional<std::int64_t> Session,
                              const std::function<void(const TJournalLogUnit&)>& Take) const {
    TReaderQuery rows(FDatabase, LogSql);
    rows.Bind(1, Session);
    while (rows.Step()) {
        const std::string kindName = rows.Text(LogColumn::Kind);
        const std::optional<TJournalEntry::TKind> kind = LogKindOf(kindName);
        if (!kind) {
            Skip(rows.Integer(LogColumn::Seq),
                 "an entry of a kind unknown here (\"" + kindName + "\")");
            continue;
        }
        TJournalLogUnit unit{rows.Integer(LogColumn::Session), LogEntryOf(rows, *kind), {}};
        if (*kind == TJournalEntry::TKind::Batch) {
            auto events = EventsOf(rows, LogColumn::Seq, LogColumn::Events);
            // The whole entry is left out, its raw bytes too, so a batch that reaches Take has had
            // its events unpacked.
            if (!events)
                continue;
            unit.Events = std::move(*events);
        }
        // The unit lives only for this row; a callback that wants to keep it must copy it.
        Take(unit);
    }
}
