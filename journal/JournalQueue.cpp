/*
 * Passes entries and requests between two threads, with FLock guarding the shared state. Take
 * sleeps on FWriterWake and empties the queue; Flush sleeps on FCommitted until Committed has
 * raised FDone to the count it noted, or Fail has been called. The writer must report every entry
 * it commits, or a Flush would go on waiting.
 */
#include "JournalQueue.h"

void TJournalQueue::Add(TJournalEntry Entry) {
    std::unique_lock<std::mutex> Lock(FLock);
    if (FFailed)
        return;
    const bool WasEmpty = FPending.empty();
    // A writer with a transaction open takes what came once it is due to commit; it is woken
    // early only when a credit needs the commit sooner than that.
    const bool Hurries =
        Entry.HoldsCredit && FWriterDeadline && *FWriterDeadline > TClock::now() + CreditDelay;
    FCreditQueued = FCreditQueued || Entry.HoldsCredit;
    FPending.push_back(std::move(Entry));
    ++FAdded;
    // With a commit due in 250 ms a credit wakes the writer, as that exceeds CreditDelay; with 30
    // ms left it does not.
    const bool Wake = (WasEmpty && !FWriterDeadline) || Hurries;
    FHurried = FHurried || Hurries;
    Lock.unlock();
    if (Wake)
        FWriterWake.notify_one();
}

void TJournalQueue::Flush() {
    std::unique_lock<std::mutex> Lock(FLock);
    // Entries added later do not lengthen the wait: after 3 entries the target is 4, the session's
    // row included.
    const std::uint64_t Target = FAdded;
    FFlushWanted = true;
    FWriterWake.notify_one();
    FCommitted.wait(Lock, [&] { return FDone >= Target || FFailed; });
}

void TJournalQueue::Close() {
    {
        std::lock_guard<std::mutex> Lock(FLock);
        FClosing = true;
    }
    FWriterWake.notify_one();
}

bool TJournalQueue::WriterHasWork() const {
    return !FPending.empty() || FFlushWanted || FClosing;
}

TJournalQueue::TTaken TJournalQueue::Take(std::vector<TJournalEntry>& Into,
                                          std::optional<TClock::time_point> Until) {
    std::unique_lock<std::mutex> Lock(FLock);
    const auto Ready = [this] { return WriterHasWork(); };
    // Set under the lock that the wait releases, so Add sees it while the writer sleeps.
    FWriterDeadline = Until;
    if (Until)
        FWriterWake.wait_until(Lock, *Until,
                               [this] { return FFlushWanted || FClosing || FHurried; });
    else
        FWriterWake.wait(Lock, Ready);
    FWriterDeadline.reset();
    FHurried = false;
    Into.swap(FPending);
    const TTaken Taken{FCreditQueued, FFlushWanted, FClosing};
    FCreditQueued = false;
    FFlushWanted = false;
    return Taken;
}

void TJournalQueue::Committed(std::uint64_t Count) {
    {
        std::lock_guard<std::mutex> Lock(FLock);
        FDone += Count;
    }
    FCommitted.notify_all();
}

void TJournalQueue::Fail() {
    std::vector<TJournalEntry> Dropped;
    {
        std::lock_guard<std::mutex> Lock(FLock);
        FFailed = true;
        // Swapped out so that the entries are destroyed after the lock is released.
        Dropped.swap(FPending);
    }
    FCommitted.notify_all();
}
