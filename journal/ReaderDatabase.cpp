#include "ReaderDatabase.h"

#include "JournalSchema.h"
#include "ReaderError.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Another connection's lock (a console committing, SQLite recovering a killed console's log) is
// waited for this long.
constexpr int BusyTimeoutMs = 5000;

EJournalReadError Failure(const std::string& Path, const std::string& Reason) {
    return EJournalReadError(Path + ": " + Reason);
}

std::string SystemMessage(std::errc Error) {
    return std::make_error_code(Error).message();
}

// What a path names that is no regular file, in the words of a refusal.
std::string NotAFile(std::filesystem::file_type Type) {
    using std::filesystem::file_type;
    switch (Type) {
    case file_type::fifo:
        return "not a regular file but a FIFO";
    case file_type::block:
    case file_type::character:
        return "not a regular file but a device";
    case file_type::socket:
        return "not a regular file but a socket";
    default:
        return "not a regular file";
    }
}

// The file must be there and be a regular file before SQLite is asked, so that a missing one is
// told apart from one SQLite cannot read, and so that SQLite never opens a FIFO (which waits for
// a writer) or a device.
void CheckIsFile(const std::string& Path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(Path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw Failure(Path, SystemMessage(std::errc::no_such_file_or_directory));
    if (error)
        throw Failure(Path, error.message());
    if (std::filesystem::is_directory(status))
        throw Failure(Path, SystemMessage(std::errc::is_a_directory));
    if (!std::filesystem::is_regular_file(status))
        throw Failure(Path, NotAFile(status.type()));
}

bool Exists(const std::string& Path) {
    std::error_code error;
    return std::filesystem::exists(Path, error);
}

// No console has the file open, and none was killed in the middle of a write.
bool Quiet(const std::string& Path) {
    return !Exists(Path + "-wal") && !Exists(Path + "-journal");
}

// An SQLite URI of the file, which may hold any character: "file:///...?Parameter".
std::string UriOf(const std::string& Path, const char* Parameter) {
    std::string uri = "file://";
    for (const unsigned char c : std::filesystem::absolute(Path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
            continue;
        }
        // Room for the percent sign, two hex digits and the closing zero.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        uri += escaped;
    }
    return uri + "?" + Parameter;
}

const char* UriParameter(TReaderDatabase::TAccess Access, bool Immutable) {
    if (Access != TReaderDatabase::TAccess::Read)
        return "mode=rw";
    return Immutable ? "immutable=1" : "mode=ro";
}

int OpenFlags(TReaderDatabase::TAccess Access) {
    const int access =
        Access == TReaderDatabase::TAccess::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    return access | SQLITE_OPEN_URI;
}

} // namespace

TReaderDatabase::TReaderDatabase(const std::string& Path, TAccess Access)
    : FPath(Path), FImmutable(Access == TAccess::Read && Quiet(Path)) {
    CheckIsFile(Path);
    const int opened = sqlite3_open_v2(UriOf(Path, UriParameter(Access, FImmutable)).c_str(), &FDb,
                                       OpenFlags(Access), nullptr);
    try {
        Check(opened);
        if (Access == TAccess::Exclusive)
            TakeAlone();
        Check(sqlite3_busy_timeout(FDb, BusyTimeoutMs));
        CheckIsJournal();
    } catch (...) {
        sqlite3_close(FDb);
        throw;
    }
}

TReaderDatabase::~TReaderDatabase() {
    // SQLite refuses to close a connection that still has unfinalized statements.
    sqlite3_close(FDb);
}

// SQLITE_ROW and SQLITE_DONE throw here as well, so Step sorts them out before it calls this. FDb
// is null only when SQLite could not allocate the connection.
void TReaderDatabase::Check(int Result) const {
    if (Result == SQLITE_OK)
        return;
    throw Failure(FPath, FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(Result));
}

void TReaderDatabase::Execute(const char* Sql) const {
    Check(sqlite3_exec(FDb, Sql, nullptr, nullptr, nullptr));
}

bool TReaderDatabase::MayHaveChanged() const {
    return FImmutable && !Quiet(FPath);
}

std::int64_t TReaderDatabase::Changes() const {
    return sqlite3_changes64(FDb);
}

// Every connection to a file in WAL mode holds a shared lock on it for as long as it is open, so
// the exclusive lock that locking_mode EXCLUSIVE takes at the first transaction, and keeps, is
// refused at once while any other is open. A killed console's lock went with its process.
void TReaderDatabase::TakeAlone() const {
    Execute("PRAGMA locking_mode=EXCLUSIVE");
    const int taken = sqlite3_exec(FDb, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if (taken == SQLITE_BUSY)
        throw EJournalBusy(FPath + ": open in another program (a console, or another ba-journal)");
    Check(taken);
    Execute("COMMIT");
}

// The first read of the file: SQLite's "file is not a database" comes from here.
void TReaderDatabase::CheckIsJournal() {
    TReaderQuery application(*this, "PRAGMA application_id");
    if (!application.Step() || application.Integer(0) != JournalApplicationId)
        throw Failure(FPath, "not a journal");
    TReaderQuery version(*this, "PRAGMA user_version");
    version.Step();
    FVersion = version.Integer(0);
    if (FVersion > JournalNewestVersion)
        throw Failure(FPath, "a journal of a newer version (" + std::to_string(FVersion) +
                                 ") than this program reads");
}

TReaderQuery::TReaderQuery(const TReaderDatabase& Database, const char* Sql)
    : FDatabase(&Database) {
    // A failed prepare leaves FStatement null, so nothing is left to finalize when this throws.
    Database.Check(sqlite3_prepare_v2(Database.Handle(), Sql, -1, &FStatement, nullptr));
}

TReaderQuery::~TReaderQuery() {
    sqlite3_finalize(FStatement);
}

void TReaderQuery::Bind(int Index, std::optional<std::int64_t> Value) {
    FDatabase->Check(Value ? sqlite3_bind_int64(FStatement, Index, *Value)
                           : sqlite3_bind_null(FStatement, Index));
}

bool TReaderQuery::Step() {
    const int result = sqlite3_step(FStatement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        FDatabase->Check(result);
    return false;
}

std::int64_t TReaderQuery::Integer(int Column) const {
    return sqlite3_column_int64(FStatement, Column);
}

std::optional<std::int64_t> TReaderQuery::OptionalInteger(int Column) const {
    // Keeps NULL apart from a stored 0, which Integer alone cannot: a session without an end has
    // no ended_us.
    if (sqlite3_column_type(FStatement, Column) == SQLITE_NULL)
        return std::nullopt;
    return Integer(Column);
}

std::string TReaderQuery::Text(int Column) const {
    const auto* text = sqlite3_column_text(FStatement, Column);
    // Asked after the text, since fetching it may convert the value and change its size. The size
    // also keeps any zero bytes inside the text.
    const int size = sqlite3_column_bytes(FStatement, Column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                : std::string();
}

std::vector<std::uint8_t> TReaderQuery::Bytes(int Column) const {
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(FStatement, Column));
    const int size = sqlite3_column_bytes(FStatement, Column);
    // SQLite gives a null pointer for an empty blob as well as for NULL, so both become an empty
    // vector.
    return bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>();
}
