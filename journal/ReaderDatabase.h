// A journal's file opened for ba-journal, checked to be a journal, and the queries run on it.
//
// Reading never creates or changes a file. A journal that a console has open (or had open when it
// was killed) has its -wal and -shm beside it, and SQLite reads it read-only through them. One that
// no console has open has neither, and SQLite's read-only open would create them; since all of its
// content is in the file itself, it is read as immutable instead, without locks or side files.
// A console that opens it while ba-journal reads writes to a -wal of its own and leaves the file
// as it was until a checkpoint, which only its end or a large log brings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class TReaderDatabase {
public:
    // Exclusive: written, and by this connection alone until it is closed; refused (EJournalBusy)
    // while any other connection has the file open, a console's or a reader's.
    enum class TAccess { Read, Write, Exclusive };

    // Opens Path and checks that it is a journal of a version this reader knows; throws
    // EJournalReadError "PATH: reason" when it is missing, no regular file (a FIFO, a device: told
    // before SQLite is asked, so that nothing waits on it), no database or no journal.
    TReaderDatabase(const std::string& Path, TAccess Access);
    ~TReaderDatabase();
    TReaderDatabase(const TReaderDatabase&) = delete;
    TReaderDatabase& operator=(const TReaderDatabase&) = delete;

    const std::string& Path() const { return FPath; }
    sqlite3* Handle() const { return FDb; }
    // Its PRAGMA user_version (JournalSchema.h).
    std::int64_t Version() const { return FVersion; }
    // A console opened the file since it was opened here as immutable (it has a -wal now): what
    // was read may be torn, if the console's checkpoint wrote to the file meanwhile.
    bool MayHaveChanged() const;

    // Throws EJournalReadError "PATH: SQLite's message" unless Result is SQLITE_OK.
    void Check(int Result) const;
    void Execute(const char* Sql) const;
    // The rows the last statement changed.
    std::int64_t Changes() const;

private:
    void TakeAlone() const;
    void CheckIsJournal();

    std::string FPath;
    bool FImmutable;
    sqlite3* FDb = nullptr;
    std::int64_t FVersion = 0;
};

// One statement on a TReaderDatabase, stepped row by row.
class TReaderQuery {
public:
    TReaderQuery(const TReaderDatabase& Database, const char* Sql);
    ~TReaderQuery();
    TReaderQuery(const TReaderQuery&) = delete;
    TReaderQuery& operator=(const TReaderQuery&) = delete;

    // Parameters count from 1; nothing binds NULL.
    void Bind(int Index, std::optional<std::int64_t> Value);
    // Runs to the next row: false when there is none.
    bool Step();

    // Columns count from 0; NULL reads as 0, nothing or an empty text.
    std::int64_t Integer(int Column) const;
    std::optional<std::int64_t> OptionalInteger(int Column) const;
    std::string Text(int Column) const;
    std::vector<std::uint8_t> Bytes(int Column) const;

private:
    const TReaderDatabase* FDatabase;
    sqlite3_stmt* FStatement = nullptr;
};
