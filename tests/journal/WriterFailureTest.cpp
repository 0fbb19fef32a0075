// A journal that cannot be opened or written reports it once, with its path and the reason, and
// then drops what it is given without holding up the caller. The cases hold for a test run as
// root: permission bits would not stop root, so a place that cannot be written is a folder that
// does not exist, a path under a plain file, or a path that is itself a folder. A file that is no
// journal is left as it was.
#include "WriterRig.h"

#include "JournalSchema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>

namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& File, const std::string& Text) {
    std::ofstream(File, std::ios::binary) << Text;
}

void RunSql(const std::string& File, const std::string& Sql) {
    sqlite3* Db = nullptr;
    sqlite3_open(File.c_str(), &Db);
    const int Result = sqlite3_exec(Db, Sql.c_str(), nullptr, nullptr, nullptr);
    const std::string Message = sqlite3_errmsg(Db);
    sqlite3_close(Db);
    if (Result != SQLITE_OK)
        throw std::runtime_error(File + ": " + Message);
}

// A journal with one ended session in it, made by the writer itself.
std::string MadeJournal(const JournalFolder& Folder) {
    const std::string Path = Folder.File("journal.db");
    TJournal(Path, TestSession, NoFailureExpected()).Flush();
    return Path;
}

// Every file and folder under Folder with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& Folder) {
    std::map<std::string, std::string> Files;
    for (const fs::directory_entry& Found : fs::recursive_directory_iterator(Folder)) {
        std::ifstream In(Found.path(), std::ios::binary);
        Files[Found.path().string()] =
            Found.is_directory() ? "(folder)" : std::string(std::istreambuf_iterator<char>(In), {});
    }
    return Files;
}

// Another connection's exclusive transaction, held until the object goes.
std::shared_ptr<void> HoldExclusive(const std::string& Path) {
    sqlite3* Db = nullptr;
    sqlite3_open(Path.c_str(), &Db);
    if (sqlite3_exec(Db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string Message = sqlite3_errmsg(Db);
        sqlite3_close(Db);
        throw std::runtime_error(Path + ": " + Message);
    }
    return std::shared_ptr<void>(Db,
                                 [](void* Held) { sqlite3_close(static_cast<sqlite3*>(Held)); });
}

// The process's file-size limit set a little above the journal's files, with SIGXFSZ ignored
// (as the program does) so that a write past it fails instead of killing the process; both
// restored when the object goes.
std::shared_ptr<void> LimitFileSize(const std::string& Path) {
    std::uintmax_t Largest = 0;
    for (const fs::directory_entry& Found : fs::directory_iterator(fs::path(Path).parent_path()))
        Largest = std::max(Largest, Found.file_size());
    rlimit Before{};
    getrlimit(RLIMIT_FSIZE, &Before);
    rlimit Limited = Before;
    Limited.rlim_cur = Largest + 64 * 1024;
    const auto Signal = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &Limited);
    return std::shared_ptr<void>(nullptr, [Before, Signal](void*) {
        setrlimit(RLIMIT_FSIZE, &Before);
        std::signal(SIGXFSZ, Signal);
    });
}

struct FailureCase {
    const char* Name;
    // Lays out the folder; the journal's path in it.
    std::function<std::string(const JournalFolder&)> Ground;
    // What holds while the journal runs.
    std::function<std::shared_ptr<void>(const std::string& Path)> Hold;
    const char* Reason; // a part of the reason reported
    bool LeftAsItWas;   // nothing in the folder changes
};

std::ostream& operator<<(std::ostream& Out, const FailureCase& C) {
    return Out << C.Name;
}

const auto NothingHeld = [](const std::string&) { return std::shared_ptr<void>(); };

const FailureCase FailureCases[] = {
    {"AFolderThatDoesNotExist", [](const JournalFolder& F) { return F.File("missing/journal.db"); },
     NothingHeld, "unable to open database file", true},
    {"APathUnderAPlainFile",
     [](const JournalFolder& F) {
         WriteText(F.File("plain"), "text");
         return F.File("plain/journal.db");
     },
     NothingHeld, "unable to open database file", true},
    {"APathThatIsAFolder",
     [](const JournalFolder& F) {
         fs::create_directory(F.File("journal.db"));
         return F.File("journal.db");
     },
     NothingHeld, "unable to open database file", true},
    {"AFileOfText",
     [](const JournalFolder& F) {
         WriteText(F.File("journal.db"), "10\r\n20\r\n50\r\n100\r\n");
         return F.File("journal.db");
     },
     NothingHeld, "file is not a database", true},
    {"ADatabaseOfAnotherProgram",
     [](const JournalFolder& F) {
         RunSql(F.File("journal.db"), "CREATE TABLE bills(value INTEGER); INSERT INTO bills "
                                      "VALUES(10)");
         return F.File("journal.db");
     },
     NothingHeld, "file is not a journal", true},
    {"AJournalOfANewerSchema",
     [](const JournalFolder& F) {
         RunSql(F.File("journal.db"),
                std::string(JournalSchemaSql) +
                    "PRAGMA application_id=" + std::to_string(JournalApplicationId) +
                    "; PRAGMA user_version=" + std::to_string(JournalSchemaVersion + 1));
         return F.File("journal.db");
     },
     NothingHeld, "file is not a journal", true},
    {"AFileSizeLimit", MadeJournal, LimitFileSize, "disk", false},
    {"ALockHeldLongerThanTheBusyTimeout", MadeJournal, HoldExclusive, "database is locked", false},
};

// The failures a journal reports, from the writer's thread.
class Reports {
public:
    TJournal::TNotify Callback() {
        return [this](const TJournalNotice& Notice) {
            std::lock_guard<std::mutex> Lock(FLock);
            FTaken.push_back({Notice.Path, Notice.Reason});
        };
    }
    std::vector<Row> Taken() {
        std::lock_guard<std::mutex> Lock(FLock);
        return FTaken;
    }

private:
    std::mutex FLock;
    std::vector<Row> FTaken;
};

// Enough bytes to go well past the file-size limit.
void AddEntries(TJournal& Journal) {
    for (int i = 0; i < 64; ++i)
        Journal.Add(BatchEntry(i, std::vector<std::uint8_t>(4096, 0x80)));
    Journal.Add(CreditBatch(64, {0x10}, CreditEvent(0, 2, 1, 10, 10)));
}

class JournalFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    JournalFolder Folder;
};

TEST_P(JournalFailureTest, IsReportedOnceAndLaterEntriesAreDropped) {
    const FailureCase& Case = GetParam();
    const std::string Path = Case.Ground(Folder);
    const auto Before = FilesUnder(Folder.Path());
    Reports Failures;
    {
        const std::shared_ptr<void> Held = Case.Hold(Path);
        TJournal Journal(Path, TestSession, Failures.Callback());
        AddEntries(Journal);
        Journal.Flush(); // returns once the journal has failed
        ASSERT_EQ(Failures.Taken().size(), 1u);
        EXPECT_EQ(Failures.Taken()[0][0], Path);
        EXPECT_NE(Failures.Taken()[0][1].find(Case.Reason), std::string::npos)
            << Failures.Taken()[0][1];
        AddEntries(Journal);
        Journal.Flush();
    }
    EXPECT_EQ(Failures.Taken().size(), 1u);
    if (Case.LeftAsItWas) {
        EXPECT_EQ(FilesUnder(Folder.Path()), Before);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalFailureTest, ::testing::ValuesIn(FailureCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
