/*
 * Reads a journal file back through SQLite itself, so that what a test checks is what another
 * process would see. The readers share one path: a fresh read-only connection, one statement
 * stepped to its end, and a function that turns the current row into a value. Credits and single
 * numbers are built on top of those readers. The rest sets a scene: a finished journal, a lock
 * held against the writer, a callback that turns notices into test failures.
 */
#include "WriterRig.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

Connection OpenForReading(const std::string& File) {
    sqlite3* Db = nullptr;
    const int Opened = sqlite3_open_v2(File.c_str(), &Db, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the check, since SQLite mostly hands out a handle even when the open fails: the
    // throw then closes it, after its message has been read.
    Connection Owned(Db, &sqlite3_close_v2);
    if (Opened != SQLITE_OK)
        throw std::runtime_error(File + ": " + sqlite3_errmsg(Db));
    return Owned;
}

Row ColumnsOf(sqlite3_stmt* Statement) {
    Row Columns;
    for (int i = 0; i < sqlite3_column_count(Statement); ++i) {
        const unsigned char* Text = sqlite3_column_text(Statement, i);
        // Copied at once, because SQLite's pointer is good only until the next step or conversion.
        Columns.push_back(Text ? reinterpret_cast<const char*>(Text) : "NULL");
    }
    return Columns;
}

std::vector<std::uint8_t> BlobOf(sqlite3_stmt* Statement) {
    // For NULL and for a blob of no bytes SQLite gives a null pointer and a size of 0, which makes
    // an empty vector.
    const auto* Bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(Statement, 0));
    return std::vector<std::uint8_t>(Bytes, Bytes + sqlite3_column_bytes(Statement, 0));
}

// Runs Sql and hands every row of its result to Take.
template <typename T>
std::vector<T> ReadEach(const std::string& File, const std::string& Sql, T (*Take)(sqlite3_stmt*)) {
    Connection Db = OpenForReading(File);
    sqlite3_stmt* Statement = nullptr;
    if (sqlite3_prepare_v2(Db.get(), Sql.c_str(), -1, &Statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(Sql + ": " + sqlite3_errmsg(Db.get()));
    std::vector<T> Rows;
    int Result = SQLITE_ROW;
    while ((Result = sqlite3_step(Statement)) == SQLITE_ROW)
        Rows.push_back(Take(Statement));
    // Finalized before the result is judged, so that the throw below leaves no statement behind;
    // the connection still has the failed step's message.
    sqlite3_finalize(Statement);
    if (Result != SQLITE_DONE)
        throw std::runtime_error(Sql + ": " + sqlite3_errmsg(Db.get()));
    return Rows;
}

} // namespace

std::vector<Row> ReadRows(const std::string& File, const std::string& Sql) {
    return ReadEach(File, Sql, &ColumnsOf);
}

std::vector<std::vector<std::uint8_t>> ReadBlobs(const std::string& File, const std::string& Sql) {
    return ReadEach(File, Sql, &BlobOf);
}

std::vector<Row> CreditsIn(const std::string& File, const std::string& Sql) {
    std::vector<Row> Credits;
    for (const std::vector<std::uint8_t>& Packed : ReadBlobs(File, Sql)) {
        const std::optional<std::vector<TBatchEvent>> Events = UnpackBatchEvents(Packed);
        // An EXPECT, as an ASSERT cannot stand in a function that returns a value; the bad blob
        // then counts as no events and the loop goes on.
        EXPECT_TRUE(Events) << "events that do not unpack: " << Packed.size() << " bytes";
        for (const TBatchEvent& Event : Events.value_or(std::vector<TBatchEvent>{}))
            if (Event.Kind == TBatchEvent::TKind::Credit)
                Credits.push_back({std::to_string(Event.Position), std::to_string(Event.Code),
                                   std::to_string(Event.Count), std::to_string(Event.Value),
                                   std::to_string(Event.Total)});
    }
    return Credits;
}

std::int64_t ReadNumber(const std::string& File, const std::string& Sql) {
    const std::vector<Row> Rows = ReadRows(File, Sql);
    if (Rows.empty() || Rows[0].empty())
        throw std::runtime_error(Sql + ": no value");
    // A NULL arrives here as the text "NULL", which stoll refuses with std::invalid_argument.
    return std::stoll(Rows[0][0]);
}

TJournal::TNotify NoFailureExpected() {
    return [](const TJournalNotice& Notice) {
        ADD_FAILURE() << "the journal " << Notice.Path << " failed: " << Notice.Reason;
    };
}

std::string MadeJournal(const JournalFolder& Folder) {
    const std::string Path = Folder.File("journal.db");
    // The journal is a temporary, destroyed at the end of this statement, so its session has ended
    // before the path is returned.
    TJournal(Path, TestSession, NoFailureExpected()).Flush();
    return Path;
}

std::shared_ptr<void> HoldExclusive(const std::string& Path) {
    sqlite3* Db = nullptr;
    sqlite3_open(Path.c_str(), &Db);
    if (sqlite3_exec(Db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Copied before the close, which frees the connection the message belongs to.
        const std::string Message = sqlite3_errmsg(Db);
        sqlite3_close(Db);
        throw std::runtime_error(Path + ": " + Message);
    }
    // Closing without a commit rolls the transaction back and so frees the lock.
    return std::shared_ptr<void>(Db,
                                 [](void* Held) { sqlite3_close(static_cast<sqlite3*>(Held)); });
}
