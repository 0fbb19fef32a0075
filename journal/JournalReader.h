// Reading a journal (JournalSchema.h) for ba-journal: its sessions, its credits, and the entries
// that the console's log was made of, each handed over as it is read so that a journal of any
// size is read in little memory.
#pragma once

#include "JournalEntry.h"
#include "JournalEvents.h"
#include "ReaderDatabase.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Which entries are read: of one session, from SinceUs on, before UntilUs.
struct TJournalFilter {
    std::optional<std::int64_t> Session;
    std::optional<std::int64_t> SinceUs;
    std::optional<std::int64_t> UntilUs;

    bool Takes(std::int64_t TimeUs) const;
};

struct TJournalSessionSummary {
    std::int64_t Id = 0;
    std::int64_t StartedUs = 0;
    std::optional<std::int64_t> EndedUs; // none while the console runs, or when it was killed
    std::string Port;
    std::int64_t Credits = 0; // the count of credits in the session
    std::int64_t Total = 0;   // the sum of their values
};

// A credit: one of a batch's events, at the batch's time.
struct TJournalCredit {
    std::int64_t TimeUs = 0;
    std::int64_t Session = 0;
    std::int64_t Count = 0;
    std::int64_t BillType = 0;
    std::int64_t Value = 0;
    std::int64_t Total = 0;
};

// An entry that may have shown in the log: a batch, a command's byte, an expired report or an
// action; a batch's events unpacked.
struct TJournalLogUnit {
    std::int64_t Session = 0;
    TJournalEntry Entry;
    std::vector<TBatchEvent> Events;
};

// Each reading throws EJournalReadError at a batch whose events cannot be unpacked, after handing
// over what came before it.
class TJournalReader {
public:
    // Opens Path read-only; throws EJournalReadError as TReaderDatabase does.
    explicit TJournalReader(const std::string& Path);

    // Every session, in the order they began.
    void Sessions(const std::function<void(const TJournalSessionSummary&)>& Take) const;
    // The credits that Filter takes, in the order they were taken.
    void Credits(const TJournalFilter& Filter,
                 const std::function<void(const TJournalCredit&)>& Take) const;
    // The log units of every session, or of one: session by session, in the order they were
    // recorded, whatever their time.
    void LogUnits(std::optional<std::int64_t> Session,
                  const std::function<void(const TJournalLogUnit&)>& Take) const;

private:
    // The events of the batch in Row, whose seq and events are in the columns given.
    std::vector<TBatchEvent> EventsOf(const TReaderQuery& Row, int SeqColumn,
                                      int EventsColumn) const;

    TReaderDatabase FDatabase;
};
