// What a journal tells of its file, gathered from the writer's thread for a test to wait on.
#pragma once

#include "Journal.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <vector>

// Longer than any notice takes to come, even on a machine with every core busy (a retry comes
// within a second): only a fault reaches it.
constexpr std::chrono::seconds NoticeBound{10};

class Notices {
public:
    using TKind = TJournalNotice::TKind;

    TJournal::TNotify Callback();
    // Waits until a notice of Kind has come (or had come); the first of them, or nothing after
    // Bound.
    std::optional<TJournalNotice> WaitFor(TKind Kind, std::chrono::milliseconds Bound);
    std::vector<TJournalNotice> Taken();
    // The kinds of every notice so far, in their order.
    std::vector<TKind> Kinds();

private:
    std::mutex FLock;
    std::condition_variable FCame;
    std::vector<TJournalNotice> FTaken;
};

// A kind as its name, for the messages of failed expectations.
void PrintTo(TJournalNotice::TKind Kind, std::ostream* Out);
