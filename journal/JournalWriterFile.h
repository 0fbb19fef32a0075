// The writer's connection to a journal's file. It opens the file, makes a new or empty one a
// journal and refuses any other database, keeps it in WAL mode with synchronous FULL (a commit
// syncs the log), and writes the session and its entries with statements prepared once.
//
// Another connection's write lock is waited for in steps of a millisecond for at most BusyBound,
// then the statement fails as busy: the writer takes that as a delay and tries again soon, so no
// console waits long for another. Every failure throws TJournalFailure with SQLite's message (or
// "file is not a journal") and what kind of failure it is.
#pragma once

#include "Journal.h"
#include "JournalEntry.h"
#include "JournalEvents.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;

class TJournalFailure : public std::runtime_error {
public:
    enum class TKind {
        Busy,    // another connection holds the write lock
        Refused, // the file is no journal, or a newer one: it is left as it is
        Other,   // no such folder, no rights, a full disk, an input/output error...
    };

    TJournalFailure(TKind Kind, const std::string& Reason)
        : std::runtime_error(Reason), FKind(Kind) {}
    TKind Kind() const { return FKind; }

private:
    TKind FKind;
};

class TJournalWriterFile {
public:
    // How long a statement waits for another connection's write lock before it fails as busy.
    static constexpr std::chrono::milliseconds BusyBound{200};

    explicit TJournalWriterFile(const std::string& Path);
    ~TJournalWriterFile();
    TJournalWriterFile(const TJournalWriterFile&) = delete;
    TJournalWriterFile& operator=(const TJournalWriterFile&) = delete;

    // Why the path no longer names the file open (deleted, moved away or replaced), if it does not.
    std::optional<std::string> Moved() const;
    // For a file that Moved(), before it is closed: what its log holds copied into the file
    // wherever it went, and the log (named after the path) emptied, so that the file now at the
    // path does not take it for its own. SQLite's close leaves the log of a moved file as it is.
    void LeaveMoved() noexcept;

    // Inserts the session's row and commits it; the entries written later belong to it.
    void BeginSession(std::int64_t StartedUs, const TJournalSession& Session);
    bool SessionBegun() const { return FSession != 0; }
    // Sets the session's ended_us and commits it.
    void EndSession(std::int64_t EndedUs);

    // BEGIN IMMEDIATE: the write lock from now until Commit() or Rollback().
    void Begin();
    // Writes one entry into the open transaction.
    void Write(const TJournalEntry& Entry);
    // Writes a 'gap' entry: Cause 'dropped' (Code: how many) or 'reopened' (no code).
    void WriteGap(std::int64_t TimeUs, const char* Cause, std::optional<std::int64_t> Code,
                  const std::string& Text);
    void Commit();
    // Undoes the open transaction, if one is open; never throws.
    void Rollback() noexcept;
    // Copies what the log holds into the database as far as no reader needs it, without waiting
    // for anyone (PASSIVE); a failure is left for the next time.
    void Checkpoint() noexcept;

private:
    class TStatement;
    struct TBusyWait;

    void Check(int Result) const;
    void Execute(const char* Sql) const;
    void PrepareSchema() const;
    void BindColumns(const TJournalEntry& Entry);
    void BindCredits(const TJournalEntry& Batch);

    const std::string FPath;
    sqlite3* FDb = nullptr;
    std::unique_ptr<TBusyWait> FBusyWait;
    std::unique_ptr<TStatement> FInsertEntry;
    std::unique_ptr<TStatement> FInsertGap;
    std::int64_t FSession = 0;
};
