/*
 * Writes journal databases for the reader's tests, row by row, with times and contents that the
 * test chooses. Session() adds a session whose number goes into the entries after it, so it comes
 * first. Batch() adds an entry and remembers it; Answer(), Decision() and Credit() then append to
 * that batch's packed events and write the row again, so they must follow their batch. The other
 * entries are single inserts. SQL errors are thrown as std::runtime_error, and after Close()
 * nothing more can be written.
 */
#include "ReaderJournalFile.h"

#include "JournalSchema.h"

#include <chrono>
#include <stdexcept>

namespace {

// The order of the columns is the order of the Bind() calls in Insert(). The events and credit
// columns are left out, as SetEvents() fills them later.
const char* const EntrySql = "INSERT INTO entry(session, time_us, kind, code, cause, went_out, "
                             "bytes, text) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// A statement with its parameters bound, run once.
class Statement {
public:
    Statement(sqlite3* Db, const std::string& Sql) : FDb(Db) {
        Check(sqlite3_prepare_v2(Db, Sql.c_str(), -1, &FStatement, nullptr));
    }
    ~Statement() { sqlite3_finalize(FStatement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Each Bind() takes the next parameter, counted from 1 as SQLite does, so the calls must
    // follow the order of the question marks. An empty optional is stored as NULL.
    Statement& Bind(std::optional<std::int64_t> Value) {
        ++FIndex;
        Check(Value ? sqlite3_bind_int64(FStatement, FIndex, *Value)
                    : sqlite3_bind_null(FStatement, FIndex));
        return *this;
    }
    Statement& Bind(const std::optional<std::string>& Text) {
        ++FIndex;
        // The length is passed, so a zero byte does not end the text, and SQLITE_TRANSIENT makes
        // SQLite take its own copy.
        Check(Text ? sqlite3_bind_text(FStatement, FIndex, Text->data(),
                                       static_cast<int>(Text->size()), SQLITE_TRANSIENT)
                   : sqlite3_bind_null(FStatement, FIndex));
        return *this;
    }
    Statement& Bind(const std::optional<std::vector<std::uint8_t>>& Bytes) {
        ++FIndex;
        Check(Bytes ? sqlite3_bind_blob(FStatement, FIndex, Bytes->data(),
                                        static_cast<int>(Bytes->size()), SQLITE_TRANSIENT)
                    : sqlite3_bind_null(FStatement, FIndex));
        return *this;
    }
    // The first column of the first row. A query without rows throws, because the step then ends
    // with SQLITE_DONE and not SQLITE_OK.
    std::int64_t Number() {
        if (sqlite3_step(FStatement) != SQLITE_ROW)
            Check(sqlite3_errcode(FDb));
        return sqlite3_column_int64(FStatement, 0);
    }
    void Run() {
        if (sqlite3_step(FStatement) != SQLITE_DONE)
            Check(sqlite3_errcode(FDb));
    }

private:
    void Check(int Result) const {
        if (Result != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(FDb));
    }

    // Borrowed: the connection must outlive the statement and is not closed here.
    sqlite3* FDb;
    sqlite3_stmt* FStatement = nullptr;
    int FIndex = 0;
};

} // namespace

// Microseconds since 1970 in UTC, the unit of the journal's times. Utc(1970, 1, 2, 0, 0, 1, 0) is
// 86401 seconds, so 86401000000. Hours, minutes and seconds are simply added, so second 60 is the
// next minute.
std::int64_t Utc(int Year, int Month, int Day, int Hour, int Minute, int Second, int Microsecond) {
    using namespace std::chrono;
    const sys_days date =
        year(Year) / month(static_cast<unsigned>(Month)) / day(static_cast<unsigned>(Day));
    const auto time =
        date + hours(Hour) + minutes(Minute) + seconds(Second) + microseconds(Microsecond);
    return duration_cast<microseconds>(time.time_since_epoch()).count();
}

ReaderJournalFile::ReaderJournalFile(std::string Path, int Version)
    : FPath(std::move(Path)), FVersion(Version) {
    if (sqlite3_open(FPath.c_str(), &FDb) != SQLITE_OK)
        throw std::runtime_error(FPath + ": " + sqlite3_errmsg(FDb));
    // Version 1 is put together by hand, so that tests can have a journal in the older form. Any
    // other number takes the branch below, which is not told the number.
    if (Version == 1) {
        Execute("PRAGMA journal_mode=WAL; PRAGMA application_id=" +
                std::to_string(JournalApplicationId) + "; PRAGMA user_version=1;");
        Execute(JournalSchemaSql);
    } else {
        PrepareJournalSchema(FDb, 5000);
    }
    // Entries stay in the -wal while the file is open, as a running console's recent ones do.
    Execute("PRAGMA wal_autocheckpoint=0;");
}

ReaderJournalFile::~ReaderJournalFile() {
    Close();
}

void ReaderJournalFile::Execute(const std::string& Sql) {
    char* error = nullptr;
    if (sqlite3_exec(FDb, Sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before sqlite3_free, as the message is gone after it.
        const std::string message = error ? error : "failed";
        sqlite3_free(error);
        throw std::runtime_error(Sql + ": " + message);
    }
}

std::int64_t ReaderJournalFile::Number(const std::string& Sql) {
    return Statement(FDb, Sql).Number();
}

// May be called twice, by a test and then by the destructor: the handle is set to null, and
// sqlite3_close does nothing with null. Closing the last connection also brings the -wal into the
// main file.
void ReaderJournalFile::Close() {
    sqlite3_close(FDb);
    FDb = nullptr;
}

void ReaderJournalFile::Session(std::int64_t StartedUs, std::optional<std::int64_t> EndedUs,
                                const std::string& Port) {
    Statement(FDb, "INSERT INTO session(started_us, ended_us, port, settings, version) VALUES "
                   "(?, ?, ?, '9600,n,8,1', '1.0')")
        .Bind(StartedUs)
        .Bind(EndedUs)
        .Bind(std::optional<std::string>(Port))
        .Run();
    // Read right after the insert, before another insert on this connection changes it.
    FSession = sqlite3_last_insert_rowid(FDb);
}

std::int64_t ReaderJournalFile::Insert(std::int64_t TimeUs, const Columns& Entry) {
    Statement(FDb, EntrySql)
        .Bind(FSession)
        .Bind(TimeUs)
        .Bind(std::optional<std::string>(Entry.Kind))
        .Bind(Entry.Code)
        .Bind(Entry.Cause)
        .Bind(Entry.WentOut)
        .Bind(Entry.Bytes)
        .Bind(Entry.Text)
        .Run();
    return sqlite3_last_insert_rowid(FDb);
}

void ReaderJournalFile::Batch(std::int64_t TimeUs, const std::vector<std::uint8_t>& Bytes) {
    FLastBatch = Insert(TimeUs, {.Kind = "batch", .Bytes = Bytes});
    // Without these two resets the new batch would take over the events and the went_out of the
    // one before.
    FEvents.clear();
    FWentOut.reset();
}

void ReaderJournalFile::SetEvents(const std::vector<std::uint8_t>& Packed) {
    Statement(FDb, "UPDATE entry SET events = ?, went_out = ? WHERE seq = ?")
        .Bind(std::optional(Packed))
        .Bind(FWentOut)
        .Bind(FLastBatch)
        .Run();
    // Version 1 has no credit columns, so the update below would fail there.
    if (FVersion < 2)
        return;
    const std::optional<TBatchCredits> credits = BatchCreditsOf(Packed);
    // A batch without credits gets NULL in both columns, not 0. One credit of 20 gives 1 and 20; a
    // lone decision gives NULL twice.
    const bool holds = credits && credits->Count > 0;
    Statement(FDb, "UPDATE entry SET credits = ?, credit_value = ? WHERE seq = ?")
        .Bind(holds ? std::optional(credits->Count) : std::nullopt)
        .Bind(holds ? std::optional(credits->Value) : std::nullopt)
        .Bind(FLastBatch)
        .Run();
}

void ReaderJournalFile::AddEvent(const TBatchEvent& Event) {
    AppendBatchEvent(FEvents, Event);
    SetEvents(FEvents);
}

void ReaderJournalFile::Answer(std::uint8_t Code, int Position, bool WentOut) {
    // Set before AddEvent(), which writes it to the row along with the events.
    FWentOut = WentOut ? 1 : 0;
    AddEvent({.Kind = TBatchEvent::TKind::Answer, .Position = Position, .Code = Code});
}

void ReaderJournalFile::Decision(int Position, int BillType, TBatchEvent::THow How) {
    AddEvent({.Kind = TBatchEvent::TKind::Decision,
              .Position = Position,
              .Code = static_cast<std::uint8_t>(BillType),
              .How = How});
}

void ReaderJournalFile::Credit(int Position, std::int32_t Count, int BillType, std::int32_t Value,
                               std::int64_t Total) {
    AddEvent({.Kind = TBatchEvent::TKind::Credit,
              .Position = Position,
              .Code = static_cast<std::uint8_t>(BillType),
              .Count = Count,
              .Value = Value,
              .Total = Total});
}

void ReaderJournalFile::Command(std::int64_t TimeUs, std::uint8_t Code, const std::string& Cause) {
    Insert(TimeUs, {.Kind = "sent", .Code = Code, .Cause = Cause, .WentOut = 1});
}

void ReaderJournalFile::Expired(std::int64_t TimeUs) {
    Insert(TimeUs, {.Kind = "expired"});
}

void ReaderJournalFile::Action(std::int64_t TimeUs, const std::string& Button,
                               const std::string& Text) {
    Insert(TimeUs, {.Kind = "action", .Cause = Button, .Text = Text});
}

// Kind is stored unchecked, so a test can write one that the reader does not know.
void ReaderJournalFile::Remark(std::int64_t TimeUs, const std::string& Kind,
                               const std::string& Cause) {
    Insert(TimeUs, {.Kind = Kind, .Cause = Cause});
}
