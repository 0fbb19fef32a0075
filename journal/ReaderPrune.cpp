#include "ReaderPrune.h"

#include "ReaderDatabase.h"

namespace {

// The entries go before their session's row, which names what is to go.
const char* const EntriesSql =
    "DELETE FROM entry WHERE session IN (SELECT id FROM session WHERE ended_us < ?1)";
const char* const SessionsSql = "DELETE FROM session WHERE ended_us < ?1";

std::int64_t Remove(const TReaderDatabase& Database, const char* Sql, std::int64_t BeforeUs) {
    TReaderQuery removal(Database, Sql);
    removal.Bind(1, BeforeUs);
    removal.Step();
    return Database.Changes();
}

} // namespace

TJournalPruned PruneJournal(const std::string& Path, std::int64_t BeforeUs) {
    const TReaderDatabase database(Path, TReaderDatabase::TAccess::Write);
    // A failure leaves the transaction open, and closing the file rolls it back.
    database.Execute("BEGIN IMMEDIATE");
    TJournalPruned pruned;
    pruned.Entries = Remove(database, EntriesSql, BeforeUs);
    pruned.Sessions = Remove(database, SessionsSql, BeforeUs);
    database.Execute("COMMIT");
    database.Execute("VACUUM");
    return pruned;
}
