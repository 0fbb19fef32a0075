/*
 * Moves entries from a deque of pending ones into the writer's vector and counts them as done once
 * they are committed or dropped; Flush() waits on that count. One mutex guards all the state, and
 * two condition variables carry the signals, one to the writer and one to flushing callers. The
 * writer's cycle is Wait(), Take(), then Committed() or PutBack() with the same vector before the
 * next Take(), since the FTaken fields describe one batch. Taken entries stay in FBytes until
 * committed, so the memory bound covers them too.
 */
#include "JournalQueue.h"

#include <algorithm>
#include <iterator>

void TJournalDropped::Merge(const TJournalDropped& Other) {
    // An empty Other has a FirstTimeUs of 0, which would otherwise win as the earliest time.
    // Merging first times 500 and 300 gives 300.
    if (Other.Entries == 0)
        return;
    FirstTimeUs = Entries == 0 ? Other.FirstTimeUs : std::min(FirstTimeUs, Other.FirstTimeUs);
    Entries += Other.Entries;
    Batches += Other.Batches;
    Credits += Other.Credits;
}

// Has to give the same size when an entry is added and when it is dropped or taken, or FBytes
// drifts; so it is read before the entry is moved from.
std::size_t TJournalQueue::SizeOf(const TJournalEntry& Entry) {
    return sizeof Entry + Entry.Bytes.size() + Entry.Events.size() + Entry.Cause.size() +
           Entry.Text.size();
}

void TJournalQueue::Add(TJournalEntry Entry) {
    std::unique_lock<std::mutex> Lock(FLock);
    const TClock::time_point Now = TClock::now();
    // The writer is woken only when its next commit comes sooner: the first entry of an empty
    // queue, the first credit, the first drop.
    bool Wake = FPending.empty();
    if (!FOldestAt)
        FOldestAt = Now;
    if (Entry.HoldsCredit) {
        Wake = Wake || !FCreditAt;
        FCreditAt = FCreditAt.value_or(Now);
        ++FPendingCredits;
    }
    // Only the entry that crosses DueBytes wakes the writer: with 255 KiB pending, 2 KiB more
    // does, and the next entry does not.
    const bool WasDue = FBytes - FTakenBytes >= DueBytes;
    FBytes += SizeOf(Entry);
    Wake = Wake || (!WasDue && FBytes - FTakenBytes >= DueBytes);
    FPending.push_back(std::move(Entry));
    ++FAdded;
    // The call stands first so that || cannot skip it when Wake is already true.
    Wake = DropPastTheBound() || Wake;
    Lock.unlock();
    if (Wake)
        FWriterWake.notify_one();
}

bool TJournalQueue::DropPastTheBound() {
    const bool EpisodeBegun = FDropped.Entries > 0;
    // Taken entries count in FBytes but cannot be dropped here, so the loop also ends when nothing
    // is pending.
    while (FBytes > MemoryBound && !FPending.empty()) {
        while (FFirstDroppable < FPending.size() && FPending[FFirstDroppable].HoldsCredit)
            ++FFirstDroppable;
        DropAt(FFirstDroppable < FPending.size() ? FFirstDroppable : 0);
    }
    return !EpisodeBegun && FDropped.Entries > 0 && !FDropTold;
}

void TJournalQueue::DropAt(std::size_t Index) {
    const TJournalEntry& Entry = FPending[Index];
    FDropped.Merge({.Entries = 1,
                    .Batches = Entry.Kind == TJournalEntry::TKind::Batch ? 1u : 0u,
                    .Credits = Entry.HoldsCredit ? 1u : 0u,
                    .FirstTimeUs = Entry.TimeUs});
    FPendingCredits -= Entry.HoldsCredit ? 1 : 0;
    FBytes -= SizeOf(Entry);
    FPending.erase(FPending.begin() + static_cast<std::ptrdiff_t>(Index));
    // Index is either FFirstDroppable or 0. Removing a credit at the front shortens the run of
    // credits before FFirstDroppable by one; removing the entry at FFirstDroppable leaves that run
    // as it is.
    if (Index == 0 && FFirstDroppable > 0)
        --FFirstDroppable;
    if (FPendingCredits == 0)
        FCreditAt.reset();
    if (FPending.empty())
        FOldestAt.reset();
    // A dropped entry counts as done, or a Flush() would wait for it in vain.
    Done(1);
}

void TJournalQueue::Done(std::uint64_t Count) {
    FDone += Count;
    FCommitted.notify_all();
}

void TJournalQueue::Flush() {
    std::unique_lock<std::mutex> Lock(FLock);
    // Read under the lock, so later entries do not raise the target. FAdded starts at 1 for the
    // session's row: after three adds the target is 4.
    const std::uint64_t Target = FAdded;
    // Entries the writer has taken are being written already; only queued ones need hurrying.
    FFlushWanted = !FPending.empty();
    FWriterWake.notify_one();
    FCommitted.wait(Lock, [&] { return FDone >= Target || FFailing; });
}

void TJournalQueue::Close() {
    {
        std::lock_guard<std::mutex> Lock(FLock);
        FClosing = true;
    }
    FWriterWake.notify_one();
}

// The caller holds FLock. time_point::min() stands for "already due", since it is before any Now.
std::optional<TJournalQueue::TClock::time_point> TJournalQueue::DueAt() const {
    if (FPending.empty())
        return std::nullopt;
    if (FFlushWanted || FBytes - FTakenBytes >= DueBytes)
        return TClock::time_point::min();
    TClock::time_point Due = *FOldestAt + CommitDelay;
    if (FCreditAt)
        Due = std::min(Due, *FCreditAt + CreditDelay);
    return Due;
}

TJournalQueue::TWake TJournalQueue::Wait(TClock::time_point Until, bool Retrying) {
    std::unique_lock<std::mutex> Lock(FLock);
    for (;;) {
        if (FClosing)
            return {.Closing = true};
        // An untold drop ends each wait at once, until DropToTell() or TakeDropped() is called.
        if (FDropped.Entries > 0 && !FDropTold)
            return {};
        const std::optional<TClock::time_point> Due = Retrying ? std::nullopt : DueAt();
        const TClock::time_point Now = TClock::now();
        if (Due && *Due <= Now)
            return {.Due = true};
        if (Now >= Until)
            return {};
        FWriterWake.wait_until(Lock, Due ? std::min(*Due, Until) : Until);
    }
}

bool TJournalQueue::Take(std::vector<TJournalEntry>& Into, std::size_t MostEntries,
                         std::size_t MostBytes) {
    std::lock_guard<std::mutex> Lock(FLock);
    std::size_t Bytes = 0;
    // The bytes are checked before each entry is taken, so the last one may pass MostBytes, and an
    // entry larger than it still goes. With a bound of 100 and entries of 60, two are taken.
    while (!FPending.empty() && Into.size() < MostEntries && Bytes < MostBytes) {
        TJournalEntry& Entry = FPending.front();
        Bytes += SizeOf(Entry);
        const std::size_t Credit = Entry.HoldsCredit ? 1 : 0;
        FPendingCredits -= Credit;
        FTakenCredits += Credit;
        Into.push_back(std::move(Entry));
        FPending.pop_front();
    }
    FTakenBytes += Bytes;
    FTakenCount += Into.size();
    // The index moves with the front of the queue: after taking 3 entries, 5 becomes 2; after
    // taking 8, it becomes 0.
    FFirstDroppable -= std::min(FFirstDroppable, Into.size());
    if (FPendingCredits == 0)
        FCreditAt.reset();
    if (FPending.empty()) {
        FOldestAt.reset();
        FFlushWanted = false;
        return false;
    }
    // What is left over past the bounds of one transaction is due at once.
    FOldestAt = TClock::now() - CommitDelay;
    return true;
}

void TJournalQueue::Committed(std::vector<TJournalEntry>& Taken) {
    {
        std::lock_guard<std::mutex> Lock(FLock);
        FBytes -= FTakenBytes;
        FTakenBytes = 0;
        FTakenCount = 0;
        FTakenCredits = 0;
        Done(Taken.size());
    }
    Taken.clear(); // the memory given back without the adding thread waiting for it
}

void TJournalQueue::PutBack(std::vector<TJournalEntry>& Taken) {
    {
        std::lock_guard<std::mutex> Lock(FLock);
        // FBytes and FDone stay as they are: the entries never left the first and were not counted
        // in the second.
        FPending.insert(FPending.begin(), std::make_move_iterator(Taken.begin()),
                        std::make_move_iterator(Taken.end()));
        FTakenBytes = 0;
        FTakenCount = 0;
        FPendingCredits += FTakenCredits;
        FTakenCredits = 0;
        // The returned entries may hold no credit, so the search for a droppable one starts again
        // from the front.
        FFirstDroppable = 0;
        if (!FPending.empty())
            FOldestAt = TClock::now() - CommitDelay;
        if (FPendingCredits > 0)
            FCreditAt = TClock::now() - CreditDelay;
    }
    Taken.clear();
}

void TJournalQueue::SessionBegun() {
    std::lock_guard<std::mutex> Lock(FLock);
    Done(1);
}

std::optional<TJournalDropped> TJournalQueue::TakeDropped() {
    std::lock_guard<std::mutex> Lock(FLock);
    if (FDropped.Entries == 0)
        return std::nullopt;
    const TJournalDropped Dropped = FDropped;
    FDropped = {};
    // The next drop begins a new episode, which is told again.
    FDropTold = false;
    return Dropped;
}

void TJournalQueue::GiveBackDropped(const TJournalDropped& Dropped) {
    std::lock_guard<std::mutex> Lock(FLock);
    // Adds to whatever was dropped since TakeDropped(), keeping the earlier first time.
    FDropped.Merge(Dropped);
    FDropTold = true;
}

std::optional<TJournalDropped> TJournalQueue::DropToTell() {
    std::lock_guard<std::mutex> Lock(FLock);
    if (FDropped.Entries == 0 || FDropTold)
        return std::nullopt;
    FDropTold = true;
    // The counts are not cleared: they go on growing until TakeDropped() takes them for the gap.
    return FDropped;
}

void TJournalQueue::SetFailing(bool Failing) {
    std::lock_guard<std::mutex> Lock(FLock);
    FFailing = Failing;
    if (Failing)
        FCommitted.notify_all();
}

bool TJournalQueue::HasWork() const {
    std::lock_guard<std::mutex> Lock(FLock);
    return !FPending.empty() || FDropped.Entries > 0;
}

std::uint64_t TJournalQueue::Kept() const {
    std::lock_guard<std::mutex> Lock(FLock);
    return FPending.size() + FTakenCount;
}

std::uint64_t TJournalQueue::KeptCredits() const {
    std::lock_guard<std::mutex> Lock(FLock);
    return FPendingCredits + FTakenCredits;
}
