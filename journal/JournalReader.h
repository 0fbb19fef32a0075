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

// A row that cannot be read (a batch whose events cannot be unpacked, an entry of a kind this
// reader does not know) is skipped: told to the skip callback, as "PATH: entry N: why; skipped",
// and the reading goes on. A file that cannot be read at all throws EJournalReadError.
//
// Credits are read from the batches' events: in a journal of version 2 only from the batches
// whose row says they hold credits, and a session's sums from those rows' columns alone; in one
// of version 1, which is read as it is, from every batch's events.
class TJournalReader {
public:
    using TSkip = std::function<void(const std::string& Line)>;

    // Opens Path read-only; throws EJournalReadError as TReaderDatabase does. Without a Skip,
    // skipped rows are only counted.
    explicit TJournalReader(const std::string& Path, TSkip Skip = {});

    // Every session, in the order they began.
    void Sessions(const std::function<void(const TJournalSessionSummary&)>& Take) const;
    // The credits that Filter takes, in the order they were taken.
    void Credits(const TJournalFilter& Filter,
                 const std::function<void(const TJournalCredit&)>& Take) const;
    // The log units of every session, or of one: session by session, in the order they were
    // recorded, whatever their time.
    void LogUnits(std::optional<std::int64_t> Session,
                  const std::function<void(const TJournalLogUnit&)>& Take) const;

    // How many rows were skipped so far.
    std::int64_t Skipped() const { return FSkipped; }

private:
    void
    SessionsOfCreditColumns(const std::function<void(const TJournalSessionSummary&)>& Take) const;
    void SessionsOfEvents(const std::function<void(const TJournalSessionSummary&)>& Take) const;
    // The events of the batch in Row, whose seq and events are in the columns given; none when
    // they cannot be unpacked, and the batch is skipped.
    std::optional<std::vector<TBatchEvent>> EventsOf(const TReaderQuery& Row, int SeqColumn,
                                                     int EventsColumn) const;
    void Skip(std::int64_t Seq, const std::string& Why) const;

    TReaderDatabase FDatabase;
    TSkip FSkip;
    mutable std::int64_t FSkipped = 0;
};
