#include "ReaderBackup.h"

#include "ReaderDatabase.h"
#include "ReaderError.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

void RefuseTheJournalItself(const std::string& Path, const std::string& Destination) {
    std::error_code error;
    if (fs::equivalent(Path, Destination, error))
        throw EJournalReadError(Destination + ": is the journal itself");
}

// The backup's own file, closed and (unless kept) removed with the object.
class TCopy {
public:
    explicit TCopy(std::string Path) : FPath(std::move(Path)) {
        RemoveFiles();
        if (sqlite3_open_v2(FPath.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            const EJournalReadError failure(FPath + ": " + sqlite3_errmsg(FDb));
            sqlite3_close(FDb);
            throw failure;
        }
    }
    ~TCopy() {
        sqlite3_close(FDb);
        if (!FKept)
            RemoveFiles();
    }
    TCopy(const TCopy&) = delete;
    TCopy& operator=(const TCopy&) = delete;

    // Copies all of Source, in one read of one snapshot.
    void Fill(sqlite3* Source) {
        sqlite3_backup* backup = sqlite3_backup_init(FDb, "main", Source, "main");
        if (!backup)
            Check(sqlite3_errcode(FDb));
        const int copied = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (copied != SQLITE_DONE)
            Check(copied == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(FDb));
        // The copy came in WAL mode, as its source is.
        Check(sqlite3_exec(FDb, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr));
    }

    // Closes the copy and gives it the name Destination.
    void Keep(const std::string& Destination) {
        Check(sqlite3_close(FDb));
        FDb = nullptr;
        std::error_code error;
        fs::rename(FPath, Destination, error);
        if (error)
            throw EJournalReadError(Destination + ": " + error.message());
        FKept = true;
    }

private:
    void Check(int Result) const {
        if (Result != SQLITE_OK)
            throw EJournalReadError(FPath + ": " +
                                    (FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(Result)));
    }

    // What an earlier backup cut short may have left, and what this one leaves if it fails.
    void RemoveFiles() const {
        std::error_code error;
        fs::remove(FPath, error);
        fs::remove(FPath + "-journal", error);
    }

    const std::string FPath;
    sqlite3* FDb = nullptr;
    bool FKept = false;
};

// A copy of Path, or none when a console opened the journal while it was copied from the file
// alone; Path then has a -wal, and the next copy is read through it.
bool TryBackUp(const std::string& Path, const std::string& Destination) {
    const TReaderDatabase source(Path, TReaderDatabase::TAccess::Read);
    TCopy copy(Destination + ".partial");
    copy.Fill(source.Handle());
    if (source.MayHaveChanged())
        return false;
    copy.Keep(Destination);
    return true;
}

} // namespace

std::int64_t BackUpJournal(const std::string& Path, const std::string& Destination) {
    RefuseTheJournalItself(Path, Destination);
    while (!TryBackUp(Path, Destination)) {
    }
    std::error_code error;
    return static_cast<std::int64_t>(fs::file_size(Destination, error));
}
