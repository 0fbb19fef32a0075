// A journal that cannot be opened or written reports it once, with its path and the reason, keeps
// what it is given without holding up the caller, and writes it all once the cause is gone,
// telling that too. The cases hold for a test run as root: permission bits would not stop root,
// so a place that cannot be written is a folder that does not exist, a path under a plain file,
// or a path that is itself a folder. A file that is no journal is left as it was, also when the
// journal ends while it refuses it.
#include "WriterNotices.h"
#include "WriterRig.h"

#include "JournalSchema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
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
    // What holds while the journal fails; let go to end the failure.
    std::function<std::shared_ptr<void>(const std::string& Path)> Hold;
    // Ends what Ground laid out, so that the path can be written.
    std::function<void(const JournalFolder&)> Clear;
    const char* Reason; // a part of the reason reported
    bool LeftAsItWas;   // nothing in the folder changes while it fails
};

std::ostream& operator<<(std::ostream& Out, const FailureCase& C) {
    return Out << C.Name;
}

const auto NothingHeld = [](const std::string&) { return std::shared_ptr<void>(); };
const auto NothingLaidOut = [](const JournalFolder&) {};
const auto RemoveJournal = [](const JournalFolder& F) { fs::remove_all(F.File("journal.db")); };

const FailureCase FailureCases[] = {
    {"AFolderThatDoesNotExist", [](const JournalFolder& F) { return F.File("missing/journal.db"); },
     NothingHeld, [](const JournalFolder& F) { fs::create_directory(F.File("missing")); },
     "unable to open database file", true},
    {"APathUnderAPlainFile",
     [](const JournalFolder& F) {
         WriteText(F.File("plain"), "text");
         return F.File("plain/journal.db");
     },
     NothingHeld,
     [](const JournalFolder& F) {
         fs::remove(F.File("plain"));
         fs::create_directory(F.File("plain"));
     },
     "unable to open database file", true},
    {"APathThatIsAFolder",
     [](const JournalFolder& F) {
         fs::create_directory(F.File("journal.db"));
         return F.File("journal.db");
     },
     NothingHeld, RemoveJournal, "unable to open database file", true},
    {"AFileOfText",
     [](const JournalFolder& F) {
         WriteText(F.File("journal.db"), "10\r\n20\r\n50\r\n100\r\n");
         return F.File("journal.db");
     },
     NothingHeld, RemoveJournal, "file is not a database", true},
    {"ADatabaseOfAnotherProgram",
     [](const JournalFolder& F) {
         RunSql(F.File("journal.db"), "CREATE TABLE bills(value INTEGER); INSERT INTO bills "
                                      "VALUES(10)");
         return F.File("journal.db");
     },
     NothingHeld, RemoveJournal, "file is not a journal", true},
    {"AJournalOfANewerSchema",
     [](const JournalFolder& F) {
         RunSql(F.File("journal.db"),
                std::string(JournalSchemaSql) +
                    "PRAGMA application_id=" + std::to_string(JournalApplicationId) +
                    "; PRAGMA user_version=" + std::to_string(JournalNewestVersion + 1));
         return F.File("journal.db");
     },
     NothingHeld, RemoveJournal, "a journal of a newer version (3) than this program writes", true},
    {"AFileSizeLimit", MadeJournal, LimitFileSize, NothingLaidOut, "disk", false},
    {"ALockHeldByAnotherConnection", MadeJournal, HoldExclusive, NothingLaidOut,
     "database is locked", false},
};

constexpr int EachAdd = 65;

// Enough bytes to go well past the file-size limit, and a credit.
void AddEntries(TJournal& Journal) {
    for (int i = 0; i < EachAdd - 1; ++i)
        Journal.Add(BatchEntry(i, std::vector<std::uint8_t>(4096, 0x80)));
    Journal.Add(CreditBatch(EachAdd - 1, {0x10}, CreditEvent(0, 2, 1, 10, 10)));
}

class JournalFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    JournalFolder Folder;
};

TEST_P(JournalFailureTest, IsReportedOnceAndTheEntriesAreWrittenOnceTheCauseIsGone) {
    const FailureCase& Case = GetParam();
    const std::string Path = Case.Ground(Folder);
    const auto Before = FilesUnder(Folder.Path());
    Notices Told;
    {
        std::shared_ptr<void> Held = Case.Hold(Path);
        TJournal Journal(Path, TestSession, Told.Callback());
        AddEntries(Journal);
        const std::optional<TJournalNotice> Failing =
            Told.WaitFor(Notices::TKind::Failing, NoticeBound);
        ASSERT_TRUE(Failing);
        EXPECT_EQ(Failing->Path, Path);
        EXPECT_NE(Failing->Reason.find(Case.Reason), std::string::npos) << Failing->Reason;
        Journal.Flush(); // returns while the journal fails
        if (Case.LeftAsItWas) {
            EXPECT_EQ(FilesUnder(Folder.Path()), Before);
        }
        AddEntries(Journal);

        Held.reset();
        Case.Clear(Folder);
        const std::optional<TJournalNotice> Recovered =
            Told.WaitFor(Notices::TKind::Recovered, NoticeBound);
        ASSERT_TRUE(Recovered);
        EXPECT_EQ(Recovered->Path, Path);
        EXPECT_EQ(Recovered->Kept, 2u * EachAdd);
        Journal.Flush();
        EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry"), 2 * EachAdd);
    }
    EXPECT_EQ(Told.Kinds(),
              (std::vector<Notices::TKind>{Notices::TKind::Failing, Notices::TKind::Recovered}));
    EXPECT_EQ(CreditsIn(Path, "SELECT events FROM entry WHERE bytes = x'10' ORDER BY seq"),
              (std::vector<Row>(2, Row{"0", "2", "1", "10", "10"})));
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM session WHERE ended_us IS NULL"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalFailureTest, ::testing::ValuesIn(FailureCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

std::vector<FailureCase> CasesLeftAsTheyWere() {
    std::vector<FailureCase> Left;
    std::copy_if(std::begin(FailureCases), std::end(FailureCases), std::back_inserter(Left),
                 [](const FailureCase& C) { return C.LeftAsItWas; });
    return Left;
}

class JournalEndWhileFailingTest : public JournalFailureTest {};

// The end gives up within its bound (the file refused at once, the others after trying again),
// telling what was not written.
TEST_P(JournalEndWhileFailingTest, LeavesTheFolderAsItWasAndTellsWhatWasNotWritten) {
    const FailureCase& Case = GetParam();
    const std::string Path = Case.Ground(Folder);
    const auto Before = FilesUnder(Folder.Path());
    Notices Told;
    {
        TJournal Journal(Path, TestSession, Told.Callback());
        AddEntries(Journal);
        ASSERT_TRUE(Told.WaitFor(Notices::TKind::Failing, NoticeBound));
    }
    EXPECT_EQ(FilesUnder(Folder.Path()), Before);
    EXPECT_EQ(Told.Kinds(),
              (std::vector<Notices::TKind>{Notices::TKind::Failing, Notices::TKind::Abandoned}));
    const TJournalNotice Abandoned = Told.Taken().back();
    EXPECT_EQ(Abandoned.Dropped, static_cast<std::uint64_t>(EachAdd));
    EXPECT_EQ(Abandoned.Credits, 1u);
    EXPECT_NE(Abandoned.Reason.find(Case.Reason), std::string::npos) << Abandoned.Reason;
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalEndWhileFailingTest,
                         ::testing::ValuesIn(CasesLeftAsTheyWere()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
