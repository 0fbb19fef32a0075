// The console's log rebuilt from its journal: the lines its window showed, in the order it showed
// them, each with the time of the entry that gave it. The lines are the console's own
// (link/WireCodes.h); a batch's lines follow the rules of the conversation: an escrow report
// takes the byte after it as its type byte, one that ends its batch takes the next batch's first
// byte unless it expired first, and each answer (an event of the batch) follows the line of the
// code it answers.
#pragma once

#include "JournalReader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class TLogRebuild {
public:
    using TLineOut = std::function<void(std::int64_t TimeUs, const std::string& Line)>;

    explicit TLogRebuild(TLineOut Out) : FOut(std::move(Out)) {}

    // The lines of the next unit of the journal (JournalReader.h), in the order read; a unit of
    // another session starts that session afresh.
    void Take(const TJournalLogUnit& Unit);

private:
    void Batch(const TJournalLogUnit& Unit);
    void Readme(const TJournalEntry& Action);

    TLineOut FOut;
    std::optional<std::int64_t> FSession;
    // An escrow report ended the last batch: its type byte is the next batch's first.
    bool FReportHeld = false;
};
