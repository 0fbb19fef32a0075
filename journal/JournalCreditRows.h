// The credit table's rows (JournalSchema.h, version 2): one per credit among a batch's events,
// written into the transaction the caller has open, with the batch's own.
#pragma once

#include "JournalEvents.h"

#include <cstdint>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class TCreditRows {
public:
    // Prepares the insert once; throws std::runtime_error with SQLite's message.
    explicit TCreditRows(sqlite3* Db);
    ~TCreditRows();
    TCreditRows(const TCreditRows&) = delete;
    TCreditRows& operator=(const TCreditRows&) = delete;

    // A row for each credit among Events, of the batch whose seq is EntrySeq; throws
    // std::runtime_error with SQLite's message.
    void Insert(std::int64_t Session, std::int64_t EntrySeq, std::int64_t TimeUs,
                const std::vector<TBatchEvent>& Events);

private:
    void Check(int Result) const;

    sqlite3* FDb;
    sqlite3_stmt* FInsert = nullptr;
};
