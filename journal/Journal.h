// Writing a journal: the console's record of every batch, send, action and credit, kept on disk.
//
// A TJournal opens (or creates) the file, starts a session in it and writes every entry it is
// given from a thread of its own, so that the caller never waits on the disk: Add() only queues.
// The writer gathers what comes into one transaction: committed 40 ms after a batch holding a
// credit came (synced within 100 ms of the Add()), at once when a Flush() waits, else 250 ms
// after its first entry came (within 1 s), so that a flood costs one sync a quarter second. SQLite
// in WAL mode with synchronous FULL keeps the file whole through a kill or a power cut: what was
// committed stays, the rest is lost, the file stays readable.
//
// A journal that cannot be opened or written (no such folder, a read-only one, a full disk, a
// file that is no journal, another program holding its lock for longer than 3 seconds) stops
// writing and reports that once, with the path and the reason, through the failure callback, on
// the writer's thread; entries added after that are dropped. Several consoles may write to one
// file at the same time, each in a session of its own.
//
// Threads: Add() and the destructor may be called from any one thread; the failure callback runs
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
    // Writes what is queued, ends the session (its ended_us) and stops the writer.
    ~TJournal();
    TJournal(const TJournal&) = delete;
    TJournal& operator=(const TJournal&) = delete;

    // Only queues: no disk and no SQLite on the caller's thread. The queue has no cap; the writer
    // takes all of it at once, so a flood the disk cannot follow grows it instead of being cut.
    void Add(TJournalEntry Entry);
    // Waits until every entry added so far is committed and synced, or the journal has failed;
    // for tests and for the end of the program.
    void Flush();

private:
    class TWriter;
    std::unique_ptr<TWriter> FWriter;
};
