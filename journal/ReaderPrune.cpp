#include "ReaderPrune.h"

#include "ReaderDatabase.h"
#include "ReaderError.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// A step removes up to this many rows of a session (some milliseconds), or gives back up to this
// many pages.
constexpr std::int64_t RowsPerStep = 5000;
constexpr int PagesPerStep = 1000;
// A console waiting for the lock tries again after 1, 2, 5, 10, 15, 20, 25, 25, 25 and then 50 ms
// (SQLite's busy handler), so a pause this long, and as long as the step, lets in one that
// waited through it.
constexpr auto ShortestPause = std::chrono::milliseconds(25);

const char* const EndedBeforeSql = "SELECT id FROM session WHERE ended_us < ?1 ORDER BY id";
// Of the session ?1, at most ?2 rows.
const char* const EntriesStepSql =
    "DELETE FROM entry WHERE seq IN "
    "(SELECT seq FROM entry WHERE session = ?1 ORDER BY seq LIMIT ?2)";
const char* const SessionSql =
    "DELETE FROM session WHERE id IN (SELECT id FROM session WHERE id = ?1 LIMIT ?2)";

std::int64_t Number(const TReaderDatabase& Database, const char* Sql) {
    TReaderQuery query(Database, Sql);
    query.Step();
    return query.Integer(0);
}

std::int64_t FileBytes(const TReaderDatabase& Database) {
    return Number(Database, "PRAGMA page_count") * Number(Database, "PRAGMA page_size");
}

std::vector<std::int64_t> SessionsEndedBefore(const TReaderDatabase& Database,
                                              std::int64_t BeforeUs) {
    std::vector<std::int64_t> sessions;
    TReaderQuery query(Database, EndedBeforeSql);
    query.Bind(1, BeforeUs);
    while (query.Step())
        sessions.push_back(query.Integer(0));
    return sessions;
}

// Runs the steps of a prune, each in a transaction of its own, and pauses after each while
// others may be waiting for the lock.
class TSteps {
public:
    TSteps(const TReaderDatabase& Database, bool Alone) : FDatabase(Database), FAlone(Alone) {}

    // Runs Sql, a removal of at most RowsPerStep rows of Session, step after step until one
    // removes fewer; how many rows it removed.
    std::int64_t RemoveAll(const char* Sql, std::int64_t Session) const {
        std::int64_t removed = 0;
        for (std::int64_t changed = RowsPerStep; changed == RowsPerStep; removed += changed)
            changed = Step([&] {
                TReaderQuery removal(FDatabase, Sql);
                removal.Bind(1, Session);
                removal.Bind(2, RowsPerStep);
                removal.Step();
                return FDatabase.Changes();
            });
        return removed;
    }

    // Gives the free pages back until there are none.
    void GiveBack() const {
        while (Number(FDatabase, "PRAGMA freelist_count") > 0)
            Step([&] {
                FDatabase.Execute(
                    ("PRAGMA incremental_vacuum(" + std::to_string(PagesPerStep) + ")").c_str());
                return 0;
            });
    }

private:
    // A failure leaves the transaction open, and closing the file rolls it back.
    template <typename TWork> std::int64_t Step(const TWork& Work) const {
        const auto began = std::chrono::steady_clock::now();
        FDatabase.Execute("BEGIN IMMEDIATE");
        const std::int64_t result = Work();
        FDatabase.Execute("COMMIT");
        if (!FAlone)
            Pause(std::chrono::steady_clock::now() - began);
        return result;
    }

    static void Pause(std::chrono::steady_clock::duration Held) {
        const auto pause = std::max<std::chrono::steady_clock::duration>(Held, ShortestPause);
        sqlite3_sleep(
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(pause).count()));
    }

    const TReaderDatabase& FDatabase;
    const bool FAlone;
};

TReaderDatabase Open(const std::string& Path, bool Compact) {
    using TAccess = TReaderDatabase::TAccess;
    try {
        return TReaderDatabase(Path, Compact ? TAccess::Exclusive : TAccess::Write);
    } catch (const EJournalBusy& Busy) {
        throw EJournalBusy(std::string(Busy.what()) + "; --compact needs every console closed");
    }
}

} // namespace

TJournalPruned PruneJournal(const std::string& Path, std::int64_t BeforeUs, bool Compact) {
    const TReaderDatabase database = Open(Path, Compact);
    // A power cut may take back the last steps, which a second prune does again; the file stays
    // whole either way (WAL mode).
    database.Execute("PRAGMA synchronous=NORMAL");
    const std::int64_t bytesBefore = FileBytes(database);
    const TSteps steps(database, Compact);
    TJournalPruned pruned;
    for (const std::int64_t session : SessionsEndedBefore(database, BeforeUs)) {
        pruned.Entries += steps.RemoveAll(EntriesStepSql, session);
        pruned.Sessions += steps.RemoveAll(SessionSql, session);
    }
    pruned.FreeBytes =
        Number(database, "PRAGMA freelist_count") * Number(database, "PRAGMA page_size");
    if (Compact) {
        database.Execute("PRAGMA auto_vacuum=INCREMENTAL");
        database.Execute("VACUUM");
    }
    pruned.Incremental = Number(database, "PRAGMA auto_vacuum") == 2;
    if (pruned.Incremental && !Compact)
        steps.GiveBack();
    pruned.GivenBackBytes = bytesBefore - FileBytes(database);
    return pruned;
}
