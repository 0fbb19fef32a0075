/*
 * Collects a journal's notices through a callback and lets a test wait for one. The callback
 * appends under the lock, then wakes the waiters; the readers return copies made under that lock,
 * so later notices cannot disturb them.
 */
#include "WriterNotices.h"

#include <algorithm>
#include <ostream>

// The callback holds a pointer to this object, which must therefore outlive the journal that calls
// it.
TJournal::TNotify Notices::Callback() {
    return [this](const TJournalNotice& Notice) {
        {
            std::lock_guard<std::mutex> Lock(FLock);
            FTaken.push_back(Notice);
        }
        FCame.notify_all();
    };
}

std::optional<TJournalNotice> Notices::WaitFor(TKind Kind, std::chrono::milliseconds Bound) {
    std::unique_lock<std::mutex> Lock(FLock);
    const auto Found = [&] {
        return std::find_if(FTaken.begin(), FTaken.end(),
                            [&](const TJournalNotice& Notice) { return Notice.Kind == Kind; });
    };
    if (!FCame.wait_for(Lock, Bound, [&] { return Found() != FTaken.end(); }))
        return std::nullopt;
    return *Found();
}

std::vector<TJournalNotice> Notices::Taken() {
    std::lock_guard<std::mutex> Lock(FLock);
    return FTaken;
}

std::vector<Notices::TKind> Notices::Kinds() {
    std::vector<TKind> Kinds;
    // Taken() does the locking; holding FLock here too would deadlock, as std::mutex is not
    // recursive.
    for (const TJournalNotice& Notice : Taken())
        Kinds.push_back(Notice.Kind);
    return Kinds;
}

void PrintTo(TJournalNotice::TKind Kind, std::ostream* Out) {
    // Indexed by the kind's number, so the names must keep the enumeration's order.
    static constexpr const char* Names[] = {"Failing", "Recovered", "Dropped", "Reopened",
                                            "Abandoned"};
    *Out << Names[static_cast<int>(Kind)];
}
