// The writer's connection to a journal's file. It opens the file, makes a new or empty one a
// journal and refuses any other database, keeps it in WAL mode with synchronous FULL (a commit
// syncs the log), and writes the session and its entries with statements prepared once. Every
// failure throws TJournalFailure with SQLite's message, or "file is not a journal".
#pragma once

#include "Journal.h"
#include "JournalEntry.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class TJournalFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TJournalWriterFile {
public:
    // Another connection's lock is waited for up to BusyTimeoutMs before a statement fails.
    TJournalWriterFile(const std::string& Path, int BusyTimeoutMs);
    ~TJournalWriterFile();
    TJournalWriterFile(const TJournalWriterFile&) = delete;
    TJournalWriterFile& operator=(const TJournalWriterFile&) = delete;

    // Inserts the session's row and commits it; the entries written later belong to it.
    void BeginSession(std::int64_t StartedUs, const TJournalSession& Session);
    // Sets the session's ended_us and commits it.
    void EndSession(std::int64_t EndedUs);

    void Begin();
    // Writes one entry into the open transaction.
    void Write(const TJournalEntry& Entry);
    void Commit();

private:
    class TStatement;

    void Check(int Result) const;
    void Execute(const char* Sql) const;
    std::int64_t QueryInteger(const char* Sql) const;
    void KeepInWalMode() const;
    void MakeJournal() const;
    void BindColumns(const TJournalEntry& Entry);

    const int FBusyTimeoutMs;
    sqlite3* FDb = nullptr;
    std::unique_ptr<TStatement> FInsertEntry;
    std::int64_t FSession = 0;
};
