#include "JournalSchema.h"

#include "JournalEvents.h"

#include <sqlite3.h>

#include <initializer_list>
#include <iterator>
#include <string>

// Both integer primary keys are SQLite rowids, so an insert that leaves them out gets a number.
const char* const JournalSchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS session(
    id INTEGER PRIMARY KEY,
    started_us INTEGER NOT NULL,
    ended_us INTEGER,
    port TEXT NOT NULL,
    settings TEXT NOT NULL,
    version TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS entry(
    seq INTEGER PRIMARY KEY,
    session INTEGER NOT NULL REFERENCES session(id),
    time_us INTEGER NOT NULL,
    kind TEXT NOT NULL,
    code INTEGER,
    cause TEXT,
    went_out INTEGER,
    bytes BLOB,
    text TEXT,
    events BLOB
);
CREATE INDEX IF NOT EXISTS entry_by_session ON entry(session, seq);
)sql";

namespace {

void Check(sqlite3* Db, int Result) {
    if (Result != SQLITE_OK && Result != SQLITE_ROW && Result != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(Db));
}

void Execute(sqlite3* Db, const std::string& Sql) {
    Check(Db, sqlite3_exec(Db, Sql.c_str(), nullptr, nullptr, nullptr));
}

// One statement stepped row by row, finalized with the object.
class TRows {
public:
    TRows(sqlite3* Db, const char* Sql) : FDb(Db) {
        Check(FDb, sqlite3_prepare_v2(FDb, Sql, -1, &FStatement, nullptr));
    }
    ~TRows() { sqlite3_finalize(FStatement); }
    TRows(const TRows&) = delete;
    TRows& operator=(const TRows&) = delete;

    bool Step() {
        const int result = sqlite3_step(FStatement);
        Check(FDb, result);
        return result == SQLITE_ROW;
    }
    // Binds Values to the parameters ?1, ?2... and steps the statement to its end.
    void Run(std::initializer_list<std::int64_t> Values) {
        int index = 0;
        for (const std::int64_t value : Values)
            Check(FDb, sqlite3_bind_int64(FStatement, ++index, value));
        while (Step()) {
        }
        Check(FDb, sqlite3_reset(FStatement));
    }
    std::int64_t Integer(int Column) const { return sqlite3_column_int64(FStatement, Column); }
    std::vector<std::uint8_t> Bytes(int Column) const {
        const auto* bytes =
            static_cast<const std::uint8_t*>(sqlite3_column_blob(FStatement, Column));
        return bytes ? std::vector<std::uint8_t>(bytes,
                                                 bytes + sqlite3_column_bytes(FStatement, Column))
                     : std::vector<std::uint8_t>();
    }

private:
    sqlite3* FDb;
    sqlite3_stmt* FStatement = nullptr;
};

std::int64_t QueryInteger(sqlite3* Db, const char* Sql) {
    TRows rows(Db, Sql);
    return rows.Step() ? rows.Integer(0) : 0;
}

// Version 2: a batch's row says how many credits its events hold and the sum of their values, so
// that a session's sum is read from the index entry_credits instead of from every batch's events.
// A batch whose events cannot be unpacked is left without them, and ba-journal's log reports it.
void StepToCreditColumns(sqlite3* Db) {
    Execute(Db, "ALTER TABLE entry ADD COLUMN credits INTEGER;"
                "ALTER TABLE entry ADD COLUMN credit_value INTEGER;");
    TRows batches(Db, "SELECT seq, events FROM entry "
                      "WHERE kind = 'batch' AND length(events) > 0 ORDER BY seq");
    TRows update(Db, "UPDATE entry SET credits = ?1, credit_value = ?2 WHERE seq = ?3");
    // Updating the row the select stands on is safe in SQLite; the rows after it are unchanged.
    while (batches.Step()) {
        const auto credits = BatchCreditsOf(batches.Bytes(1));
        if (credits && credits->Count > 0)
            update.Run({credits->Count, credits->Value, batches.Integer(0)});
    }
    Execute(Db, "CREATE INDEX entry_credits ON entry(session, credits, credit_value, time_us) "
                "WHERE credits IS NOT NULL");
}

// Steps[v - 1] takes a file of version v to v + 1; a later version appends its step.
void (*const Steps[])(sqlite3*) = {StepToCreditColumns};
static_assert(std::size(Steps) + 1 == JournalNewestVersion);

struct TFileState {
    std::int64_t Application = 0;
    std::int64_t Version = 0;
    bool Empty = false; // no table, no version, no application: a new file
};

TFileState ReadState(sqlite3* Db) {
    return {QueryInteger(Db, "PRAGMA application_id"), QueryInteger(Db, "PRAGMA user_version"),
            QueryInteger(Db, "SELECT count(*) FROM sqlite_schema") == 0};
}

bool IsNew(const TFileState& State) {
    return State.Application == 0 && State.Version == 0 && State.Empty;
}

// A new file, or a journal of a version this program knows how to write.
void CheckIsOurs(const TFileState& State) {
    if (IsNew(State))
        return;
    if (State.Application != JournalApplicationId || State.Version < 1)
        throw EJournalRefused("file is not a journal");
    if (State.Version > JournalNewestVersion)
        throw EJournalRefused("a journal of a newer version (" + std::to_string(State.Version) +
                              ") than this program writes");
}

// The reads share one transaction: another console that makes the journal meanwhile is seen
// whole or not at all.
TFileState ReadStateBeforeWriting(sqlite3* Db) {
    Execute(Db, "BEGIN");
    const TFileState state = ReadState(Db);
    Execute(Db, "COMMIT");
    CheckIsOurs(state);
    return state;
}

// Switching a new file to WAL mode fails at once, without the busy handler, while another
// console opens the same new file; it is tried again for as long as the busy timeout.
void KeepInWalMode(sqlite3* Db, int BusyTimeoutMs) {
    int result = SQLITE_BUSY;
    for (int waited = 0; result == SQLITE_BUSY && waited <= BusyTimeoutMs; waited += 10) {
        result = sqlite3_exec(Db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (result == SQLITE_BUSY)
            sqlite3_sleep(10);
    }
    Check(Db, result);
    if (QueryInteger(Db, "SELECT journal_mode = 'wal' FROM pragma_journal_mode") == 0)
        throw std::runtime_error("the journal cannot be kept in WAL mode");
}

void MakeNewest(sqlite3* Db) {
    Execute(Db, JournalSchemaSql);
    for (const auto step : Steps)
        step(Db);
    Execute(Db, "PRAGMA application_id=" + std::to_string(JournalApplicationId));
}

// One transaction: the version is read again under the write lock, so a console that took the
// same step first leaves this one nothing to do. True while there are steps left.
bool TakeOneStep(sqlite3* Db) {
    Execute(Db, "BEGIN IMMEDIATE");
    try {
        const TFileState state = ReadState(Db);
        CheckIsOurs(state);
        if (state.Version == JournalNewestVersion) {
            Execute(Db, "COMMIT");
            return false;
        }
        const std::int64_t next = IsNew(state) ? JournalNewestVersion : state.Version + 1;
        if (IsNew(state))
            MakeNewest(Db);
        else
            Steps[state.Version - 1](Db);
        Execute(Db, "PRAGMA user_version=" + std::to_string(next));
        Execute(Db, "COMMIT");
        return next < JournalNewestVersion;
    } catch (...) {
        sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace

void PrepareJournalSchema(sqlite3* Db, int BusyTimeoutMs) {
    Check(Db, sqlite3_busy_timeout(Db, BusyTimeoutMs));
    const TFileState state = ReadStateBeforeWriting(Db);
    // Set before the file's first page is written (the switch to WAL writes it), or it is lost.
    if (IsNew(state))
        Execute(Db, "PRAGMA auto_vacuum=INCREMENTAL");
    KeepInWalMode(Db, BusyTimeoutMs);
    Execute(Db, "PRAGMA synchronous=FULL");
    if (state.Version == JournalNewestVersion)
        return;
    while (TakeOneStep(Db)) {
    }
}
