/*
 * Each look opens the file if that has not yet succeeded, then reads the rows past the last
 * sequence number seen and compares the clock with each credit's time. A delay therefore also
 * includes the time the row waited for the next look.
 */
#include "WriterCreditWatch.h"

#include "JournalEntry.h"

#include <algorithm>
#include <filesystem>

CreditWatch::CreditWatch(std::string Path) : FPath(std::move(Path)) {}

CreditWatch::~CreditWatch() {
    sqlite3_finalize(FNewRows);
    sqlite3_close_v2(FDb);
}

bool CreditWatch::Open() {
    // The statement is prepared last, so having it means the connection is open too.
    if (FNewRows)
        return true;
    if (!std::filesystem::exists(FPath))
        return false;
    if (!FDb && sqlite3_open_v2(FPath.c_str(), &FDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    // Fails until the first console has made the tables.
    return sqlite3_prepare_v3(FDb,
                              "SELECT seq, time_us, bytes = x'10' FROM entry WHERE seq > ?1 "
                              "ORDER BY seq",
                              -1, SQLITE_PREPARE_PERSISTENT, &FNewRows, nullptr) == SQLITE_OK;
}

void CreditWatch::Look() {
    if (!Open())
        return;
    sqlite3_bind_int64(FNewRows, 1, FLastSeq);
    while (sqlite3_step(FNewRows) == SQLITE_ROW) {
        FLastSeq = sqlite3_column_int64(FNewRows, 0);
        // The sequence number has already moved on, so a skipped row is not read again. NULL bytes
        // also read as 0 here.
        if (sqlite3_column_int(FNewRows, 2) == 0)
            continue;
        const std::chrono::microseconds After(JournalNowUs() - sqlite3_column_int64(FNewRows, 1));
        ++FSeen;
        FLate += After > LateBound ? 1 : 0;
        FWorst = std::max(FWorst, After);
    }
    // Ends the read, so that the next look can bind a new number and see later commits.
    sqlite3_reset(FNewRows);
}
