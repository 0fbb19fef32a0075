/*
 * Turns the credit events of a batch into table rows through one prepared insert, reused for each
 * row. Every SQLite result goes through Check, which throws on failure; no transaction is begun or
 * rolled back here, so rows inserted before a failure are the caller's to undo.
 */
#include "JournalCreditRows.h"

#include <sqlite3.h>

#include <iterator>
#include <stdexcept>

TCreditRows::TCreditRows(sqlite3* Db) : FDb(Db) {
    // A failed prepare leaves FInsert null, so nothing leaks although the destructor does not run
    // after a throwing constructor.
    Check(sqlite3_prepare_v3(FDb,
                             "INSERT INTO credit(entry, session, time_us, count, bill_type, value, "
                             "total, open_bill) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                             -1, SQLITE_PREPARE_PERSISTENT, &FInsert, nullptr));
}

// Must run before the connection is closed, as sqlite3_close refuses while a statement is
// unfinalized.
TCreditRows::~TCreditRows() {
    sqlite3_finalize(FInsert);
}

void TCreditRows::Check(int Result) const {
    if (Result != SQLITE_OK && Result != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(FDb));
}

void TCreditRows::Insert(std::int64_t Session, std::int64_t EntrySeq, std::int64_t TimeUs,
                         const std::vector<TBatchEvent>& Events) {
    for (const TBatchEvent& event : Events) {
        if (event.Kind != TBatchEvent::TKind::Credit)
            continue;
        const std::int64_t columns[] = {EntrySeq,   Session,     TimeUs,      event.Count,
                                        event.Code, event.Value, event.Total, event.OpenBill};
        // SQLite numbers parameters from 1: columns[0], the entry, goes to ?1 and columns[7],
        // OpenBill as 0 or 1, to ?8.
        for (int i = 0; i < static_cast<int>(std::size(columns)); ++i)
            Check(sqlite3_bind_int64(FInsert, i + 1, columns[i]));
        // The reset comes before the check, so that the statement can be bound again even after a
        // failed step.
        const int result = sqlite3_step(FInsert);
        sqlite3_reset(FInsert);
        Check(result);
    }
}
