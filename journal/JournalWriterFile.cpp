#include "JournalWriterFile.h"

#include "JournalSchema.h"

#include <sqlite3.h>

#include <filesystem>
#include <string_view>

namespace {

const char* KindName(TJournalEntry::TKind Kind) {
    static constexpr const char* Names[] = {"batch",  "sent", "expired", "decision",
                                            "action", "link", "message"};
    return Names[static_cast<int>(Kind)];
}

TJournalFailure::TKind KindOf(int Result) {
    switch (Result & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return TJournalFailure::TKind::Busy;
    case SQLITE_OK: // no SQLite error: the schema's own checks refused the file
    case SQLITE_NOTADB:
        return TJournalFailure::TKind::Refused;
    default:
        return TJournalFailure::TKind::Other;
    }
}

} // namespace

// One prepared statement, reused: Run() steps it once and resets it with its bindings cleared,
// so a column left unbound is NULL.
class TJournalWriterFile::TStatement {
public:
    TStatement(const TJournalWriterFile& File, const char* Sql) : FFile(File) {
        FFile.Check(sqlite3_prepare_v3(FFile.FDb, Sql, -1, SQLITE_PREPARE_PERSISTENT, &FStatement,
                                       nullptr));
    }
    ~TStatement() { sqlite3_finalize(FStatement); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    void Bind(int Index, std::int64_t Value) {
        FFile.Check(sqlite3_bind_int64(FStatement, Index, Value));
    }
    // The text must outlive Run().
    void Bind(int Index, std::string_view Text) {
        FFile.Check(sqlite3_bind_text(FStatement, Index, Text.data(), static_cast<int>(Text.size()),
                                      SQLITE_STATIC));
    }
    void Bind(int Index, const std::vector<std::uint8_t>& Bytes) {
        // A pointer that is never null, so that no bytes are an empty blob rather than NULL.
        static const std::uint8_t None = 0;
        FFile.Check(sqlite3_bind_blob(FStatement, Index, Bytes.empty() ? &None : Bytes.data(),
                                      static_cast<int>(Bytes.size()), SQLITE_STATIC));
    }
    void Run() {
        const int Result = sqlite3_step(FStatement);
        sqlite3_reset(FStatement);
        sqlite3_clear_bindings(FStatement);
        if (Result != SQLITE_DONE)
            FFile.Check(Result);
    }

private:
    const TJournalWriterFile& FFile;
    sqlite3_stmt* FStatement = nullptr;
};

// Another connection holds the write lock: looked at again every millisecond until BusyBound has
// passed since the statement first found it busy.
struct TJournalWriterFile::TBusyWait {
    std::chrono::steady_clock::time_point Since;

    static int Again(void* Wait, int Count) {
        TBusyWait& Busy = *static_cast<TBusyWait*>(Wait);
        const auto Now = std::chrono::steady_clock::now();
        if (Count == 0)
            Busy.Since = Now;
        if (Now - Busy.Since >= BusyBound)
            return 0;
        sqlite3_sleep(1);
        return 1;
    }
};

TJournalWriterFile::TJournalWriterFile(const std::string& Path)
    : FPath(Path), FBusyWait(std::make_unique<TBusyWait>()) {
    const int Opened =
        sqlite3_open_v2(Path.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        Check(Opened);
        Check(sqlite3_busy_handler(FDb, &TBusyWait::Again, FBusyWait.get()));
        PrepareSchema();
        // The writer only appends: the right edges of the b-trees and the schema are all it
        // reads again, so a small page cache does (SQLite's default is 2 MiB).
        Execute("PRAGMA cache_size=-256");
        // The schema's preparation may have set a busy timeout of its own in the handler's place.
        Check(sqlite3_busy_handler(FDb, &TBusyWait::Again, FBusyWait.get()));
        FInsertEntry = std::make_unique<TStatement>(
            *this,
            "INSERT INTO entry(session, time_us, kind, code, cause, went_out, bytes, "
            "text, events, credits, credit_value) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
            "?11)");
        FInsertGap = std::make_unique<TStatement>(
            *this, "INSERT INTO entry(session, time_us, kind, code, cause, text) "
                   "VALUES(?1, ?2, 'gap', ?3, ?4, ?5)");
    } catch (...) {
        FInsertEntry.reset();
        sqlite3_close_v2(FDb);
        throw;
    }
}

TJournalWriterFile::~TJournalWriterFile() {
    FInsertEntry.reset();
    FInsertGap.reset();
    sqlite3_close_v2(FDb);
}

void TJournalWriterFile::Check(int Result) const {
    if (Result != SQLITE_OK && Result != SQLITE_ROW && Result != SQLITE_DONE)
        throw TJournalFailure(KindOf(Result), FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(Result));
}

void TJournalWriterFile::Execute(const char* Sql) const {
    Check(sqlite3_exec(FDb, Sql, nullptr, nullptr, nullptr));
}

// The one place the schema is prepared: a new file made a journal, an older one brought up to
// date, any other file refused and left as it is.
void TJournalWriterFile::PrepareSchema() const {
    try {
        PrepareJournalSchema(FDb, static_cast<int>(BusyBound.count()));
    } catch (const EJournalRefused& Refusal) {
        throw TJournalFailure(TJournalFailure::TKind::Refused, Refusal.what());
    } catch (const std::exception& Failure) {
        throw TJournalFailure(KindOf(sqlite3_errcode(FDb)), Failure.what());
    }
}

std::optional<std::string> TJournalWriterFile::Moved() const {
    int Moved = 0;
    if (sqlite3_file_control(FDb, "main", SQLITE_FCNTL_HAS_MOVED, &Moved) != SQLITE_OK)
        Moved = 0;
    std::error_code Unknown;
    const std::filesystem::path Where(std::u8string(FPath.begin(), FPath.end()));
    if (std::filesystem::status(Where, Unknown).type() == std::filesystem::file_type::not_found)
        return "the journal file was deleted or moved away while open; what came before is not "
               "in this file";
    if (Moved)
        return "the journal file was replaced by another while open; what came before is not in "
               "this file";
    return std::nullopt;
}

void TJournalWriterFile::LeaveMoved() noexcept {
    sqlite3_wal_checkpoint_v2(FDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void TJournalWriterFile::BeginSession(std::int64_t StartedUs, const TJournalSession& Session) {
    TStatement Insert(*this, "INSERT INTO session(started_us, port, settings, version) "
                             "VALUES(?1, ?2, ?3, ?4)");
    Insert.Bind(1, StartedUs);
    Insert.Bind(2, Session.Port);
    Insert.Bind(3, Session.Settings);
    Insert.Bind(4, Session.Version);
    Begin();
    try {
        Insert.Run();
        const std::int64_t Id = sqlite3_last_insert_rowid(FDb);
        Commit();
        FSession = Id;
    } catch (...) {
        Rollback();
        throw;
    }
}

void TJournalWriterFile::EndSession(std::int64_t EndedUs) {
    TStatement Update(*this, "UPDATE session SET ended_us = ?1 WHERE id = ?2");
    Update.Bind(1, EndedUs);
    Update.Bind(2, FSession);
    Begin();
    try {
        Update.Run();
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

// IMMEDIATE takes the write lock at once (waiting for another console's commit within the busy
// bound), so a transaction never has to give way half-written.
void TJournalWriterFile::Begin() {
    Execute("BEGIN IMMEDIATE");
}

void TJournalWriterFile::Commit() {
    Execute("COMMIT");
}

void TJournalWriterFile::Rollback() noexcept {
    if (!sqlite3_get_autocommit(FDb))
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

void TJournalWriterFile::Checkpoint() noexcept {
    sqlite3_wal_checkpoint_v2(FDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}
void TJournalWriterFile::BindColumns(const TJournalEntry& Entry) {
    using TKind = TJournalEntry::TKind;
    TStatement& Insert = *FInsertEntry;
    switch (Entry.Kind) {
    case TKind::Batch:
        Insert.Bind(7, Entry.Bytes);
        Insert.Bind(9, Entry.Events);
        if (Entry.Answered)
            Insert.Bind(6, Entry.WentOut ? 1 : 0);
        if (Entry.HoldsCredit)
            BindCredits(Entry);
        break;
    case TKind::Sent:
        Insert.Bind(4, Entry.Code);
        Insert.Bind(5, Entry.Cause);
        Insert.Bind(6, Entry.WentOut ? 1 : 0);
        break;
    case TKind::Decision:
        Insert.Bind(4, Entry.Code);
        Insert.Bind(5, Entry.Cause);
        break;
    case TKind::Action:
        Insert.Bind(5, Entry.Cause);
        if (!Entry.Text.empty())
            Insert.Bind(8, Entry.Text);
        break;
    case TKind::Link:
        Insert.Bind(5, Entry.Cause);
        break;
    case TKind::Message:
        Insert.Bind(8, Entry.Text);
        break;
    case TKind::Expired:
        break;
    }
}

// A batch's credits, counted and summed into its own row. Events that cannot be read were packed
// by this program, so they always can; none is guessed.
void TJournalWriterFile::BindCredits(const TJournalEntry& Batch) {
    if (const auto Credits = BatchCreditsOf(Batch.Events)) {
        FInsertEntry->Bind(10, Credits->Count);
        FInsertEntry->Bind(11, Credits->Value);
    }
}

void TJournalWriterFile::Write(const TJournalEntry& Entry) {
    FInsertEntry->Bind(1, FSession);
    FInsertEntry->Bind(2, Entry.TimeUs);
    FInsertEntry->Bind(3, KindName(Entry.Kind));
    BindColumns(Entry);
    FInsertEntry->Run();
}

void TJournalWriterFile::WriteGap(std::int64_t TimeUs, const char* Cause,
                                  std::optional<std::int64_t> Code, const std::string& Text) {
    FInsertGap->Bind(1, FSession);
    FInsertGap->Bind(2, TimeUs);
    if (Code)
        FInsertGap->Bind(3, *Code);
    FInsertGap->Bind(4, std::string_view(Cause));
    FInsertGap->Bind(5, std::string_view(Text));
    FInsertGap->Run();
}
