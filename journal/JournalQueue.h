// The hand-over between the thread that adds entries and the journal's writer. Add() only moves
// the entry into a queue under a mutex, so the adding thread never waits for the disk. The writer
// takes entries from the front once they are due, writes them without the mutex and either tells
// they are committed or puts them back at the front, so an entry that could not be written is
// kept and written later, in its order.
//
// The queue is bounded in memory (MemoryBound): past it the oldest entries that hold no credit are
// dropped first, credits only when nothing else is left. Dropped entries are counted, for the
// writer to tell at once and to record in the file as a gap once it writes again.
#pragma once

#include "JournalEntry.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

// What was dropped past the memory bound since the last gap the writer recorded.
struct TJournalDropped {
    std::uint64_t Entries = 0;
    std::uint64_t Batches = 0; // of the entries
    std::uint64_t Credits = 0; // of the batches, those that held a credit
    std::int64_t FirstTimeUs = 0;

    void Merge(const TJournalDropped& Other);
};

class TJournalQueue {
public:
    using TClock = std::chrono::steady_clock;
    // How soon after a credit comes the writer commits it; well within its 100 ms, so that a
    // stream of credits is synced a few times a second rather than once each.
    static constexpr std::chrono::milliseconds CreditDelay{40};
    // How long any other entry may wait: at most one commit (and one sync of the log) in this
    // time, however many entries come.
    static constexpr std::chrono::milliseconds CommitDelay{250};
    // What the entries not yet written may take in memory, counted as their own size and the
    // bytes and texts they hold. A console at work adds a few kilobytes a second and a flood of
    // batches about a megabyte, so this keeps a failure of minutes and the flood of several
    // seconds, yet no failure can grow the program's memory without end.
    static constexpr std::size_t MemoryBound = 16 * 1024 * 1024;
    // Pending entries of this many bytes are due at once: a flood goes to disk in transactions of
    // about this size instead of waiting CommitDelay in memory (the mix of the benchmarks queues
    // some 10 MiB in that time).
    static constexpr std::size_t DueBytes = 256 * 1024;

    // What woke the writer.
    struct TWake {
        bool Due = false;     // queued entries are due to be written
        bool Closing = false; // the journal ends: write everything, end the session and stop
    };

    // The adding side.
    void Add(TJournalEntry Entry);
    // Waits until every entry added before it is committed (or dropped), or the writer tells that
    // it cannot write the file now, so that no caller waits on a failing journal.
    void Flush();
    void Close();

    // The writer's side. Waits until queued entries are due (CommitDelay after the oldest came,
    // CreditDelay after a credit, at once when a Flush() waits), the journal closes, a drop is to
    // be told, or Until passes. While Retrying, entries are never due: the writer comes back at
    // Until.
    TWake Wait(TClock::time_point Until, bool Retrying);
    // Takes entries from the front into Into (empty) until MostEntries or MostBytes; whether
    // entries are left that are due at once.
    bool Take(std::vector<TJournalEntry>& Into, std::size_t MostEntries, std::size_t MostBytes);
    // The entries taken last were committed, and are gone from memory.
    void Committed(std::vector<TJournalEntry>& Taken);
    // The entries taken last could not be written: back at the front, due at once.
    void PutBack(std::vector<TJournalEntry>& Taken);
    // The session's first row is committed (the first thing a Flush() waits for).
    void SessionBegun();
    // Dropped past the bound since the last gap: taken for a gap entry, or given back when the
    // gap could not be written.
    std::optional<TJournalDropped> TakeDropped();
    void GiveBackDropped(const TJournalDropped& Dropped);
    // The first drop since the last gap, once: what has been dropped so far.
    std::optional<TJournalDropped> DropToTell();
    // The writer has told that it cannot write (a Flush() returns), or that it writes again.
    void SetFailing(bool Failing);
    // Whether entries are queued or drops are to be recorded.
    bool HasWork() const;
    // The entries not yet written, and those of them that hold a credit.
    std::uint64_t Kept() const;
    std::uint64_t KeptCredits() const;

private:
    static std::size_t SizeOf(const TJournalEntry& Entry);
    std::optional<TClock::time_point> DueAt() const;
    // Whether this began an episode of drops, which the writer is to tell.
    bool DropPastTheBound();
    void DropAt(std::size_t Index);
    void Done(std::uint64_t Count);

    mutable std::mutex FLock;
    std::condition_variable FWriterWake;
    std::condition_variable FCommitted;
    std::deque<TJournalEntry> FPending;
    std::size_t FBytes = 0;          // of the entries pending and taken
    std::size_t FTakenBytes = 0;     // of the entries taken
    std::size_t FTakenCount = 0;     // entries taken, not yet committed
    std::size_t FTakenCredits = 0;   // of them, credits
    std::size_t FPendingCredits = 0; // of the entries pending, credits
    // Entries before this index of FPending all hold a credit: where the next drop looks first.
    std::size_t FFirstDroppable = 0;
    // When the oldest pending entry and the first pending credit came (nothing when none).
    std::optional<TClock::time_point> FOldestAt;
    std::optional<TClock::time_point> FCreditAt;
    // The session's row is the first thing to commit, so that a Flush() right after the start
    // waits until the session is in the file.
    std::uint64_t FAdded = 1;
    std::uint64_t FDone = 0;
    TJournalDropped FDropped;
    bool FDropTold = false;
    bool FFlushWanted = false;
    bool FClosing = false;
    bool FFailing = false;
};
