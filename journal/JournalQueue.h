// The hand-over between the thread that adds entries and the journal's writer. Add() only moves
// the entry into a vector under a mutex; the writer swaps the whole vector out at once and writes
// it without the lock, so the adding thread never waits for the disk. The queue has no cap: a
// flood the disk cannot keep up with grows it rather than losing entries or holding the caller.
#pragma once

#include "JournalEntry.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

class TJournalQueue {
public:
    using TClock = std::chrono::steady_clock;
    // How soon after a credit comes the writer commits it.
    static constexpr std::chrono::milliseconds CreditDelay{40};

    // What the writer is asked for besides writing what it took.
    struct TTaken {
        bool Credit = false;  // a credit came: commit soon
        bool Flushed = false; // a Flush() waits: commit now
        bool Closing = false; // the journal ends: commit, end the session and stop
    };

    // The adding side. Once the journal has failed, Add() drops the entry and Flush() returns.
    void Add(TJournalEntry Entry);
    // Waits until every entry added before it is committed, or the journal has failed.
    void Flush();
    void Close();

    // The writer's side. Without Until (no transaction open) it waits until something is queued;
    // with it, until Until passes, a Flush() waits, the journal closes or a credit needs the
    // commit sooner than Until (then it commits CreditDelay after the credit); entries added
    // meanwhile wait in the queue without waking it. Then swaps the queued entries into Into
    // (which must be empty).
    TTaken Take(std::vector<TJournalEntry>& Into, std::optional<TClock::time_point> Until);
    // Count entries (or the session's row) taken earlier are committed.
    void Committed(std::uint64_t Count);
    // The writer has stopped: what is queued and what comes later is dropped.
    void Fail();

private:
    bool WriterHasWork() const;

    std::mutex FLock;
    std::condition_variable FWriterWake;
    std::condition_variable FCommitted;
    std::vector<TJournalEntry> FPending;
    // The session's row is the first thing to commit, so that a Flush() right after the start
    // waits until the session is in the file.
    std::uint64_t FAdded = 1;
    std::uint64_t FDone = 0;
    bool FCreditQueued = false;
    // While the writer holds a transaction open: when it means to commit it, and whether a
    // credit asked for sooner.
    std::optional<TClock::time_point> FWriterDeadline;
    bool FHurried = false;
    bool FFlushWanted = false;
    bool FClosing = false;
    bool FFailed = false;
};
