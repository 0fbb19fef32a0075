// Writing a journal: the console's record of every batch, send, action and credit, kept on disk.
//
// A TJournal opens (or creates) the file, starts a session in it and writes every entry it is
// given from a thread of its own, so that the caller never waits on the disk: Add() only queues.
// Entries gather in memory and are written in one short transaction, begun right before its
// inserts and committed right after, so the file's write lock is held for milliseconds: a batch
// holding a credit 40 ms after it came (synced within 100 ms of the Add()), at once when a
// Flush() waits, else 250 ms after the first entry came, so that a flood costs a few syncs a
// second. SQLite in WAL mode with synchronous FULL keeps the file whole through a kill or a power
// cut: what was committed stays, the rest is lost, the file stays readable. What the log holds is
// copied into the database file (a checkpoint that waits for no one) every minute and at the end.
//
// A file that cannot be written (no such folder, no rights, a full disk, a file that is no
// journal or a newer one, another program holding its lock) is a delay, not the end: the entries
// stay queued and are tried again, at a wait that doubles up to a second (a second at once for a
// file that is no journal, which is left as it is). The failure is told once, when it begins (a
// lock only once it has lasted a second), and so is the recovery. The queue is bounded in memory
// (JournalQueue.h): past it the oldest entries without a credit are dropped first, told at once,
// and a gap entry records them. A file deleted, moved away or replaced while open is left and a
// new file begun at the path, with a new session and a gap entry saying why. Several consoles
// may write to one file at the same time, each in a session of its own.
//
// Threads: Add(), Flush() and the destructor may be called from any one thread; the notices come
// on the writer's thread.
#pragma once

#include "JournalEntry.h"
#include "JournalNotice.h"

#include <functional>
#include <memory>
#include <string>

struct TJournalSession {
    std::string Port;
    std::string Settings;
    std::string Version;
};

class TJournal {
public:
    // Called on the writer's thread. A Reason is a sentence such as "attempt to write a readonly
    // database" or "file is not a journal".
    using TNotify = std::function<void(const TJournalNotice& Notice)>;

    // Starts the writer; the file is opened and the session begun on the writer's thread.
    TJournal(std::string Path, TJournalSession Session, TNotify Notify);
    // Writes what is queued, ends the session (its ended_us) and stops the writer. A file that
    // cannot be written then is tried for at most 2 seconds (not at all when it is no journal);
    // then what was not written is told (Abandoned) and the writer stops.
    ~TJournal();
    TJournal(const TJournal&) = delete;
    TJournal& operator=(const TJournal&) = delete;

    // Only queues: no disk and no SQLite on the caller's thread.
    void Add(TJournalEntry Entry);
    // Waits until every entry added so far is committed and synced (or dropped past the bound),
    // or the writer has told that it cannot write the file now; for tests.
    void Flush();

private:
    class TWriter;
    std::unique_ptr<TWriter> FWriter;
};
