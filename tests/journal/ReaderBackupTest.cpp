// ba-journal backup: one file with all that the journal held, made while a console writes on,
// that ba-journal reads alone in another folder; nothing lies beside it, and the journal itself
// is never the destination.
#include "JournalFolder.h"
#include "ReaderJournalFile.h"
#include "ReaderProgram.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::int64_t At(int Second) {
    return Utc(2024, 1, 5, 10, 0, 0) + Second * std::int64_t{1000000};
}

// A console that credits a bill every few milliseconds on its own thread until it is stopped;
// every credit is committed (and in the -wal) when Credit() returns.
class CreditingConsole {
public:
    explicit CreditingConsole(ReaderJournalFile& Journal) : FJournal(Journal) {
        FJournal.Session(At(0), std::nullopt);
        for (int i = 0; i < 50; ++i)
            Credit();
        FThread = std::thread([this] {
            while (!FStop) {
                Credit();
                // The pace of bills, on purpose: the console writes while the backup reads.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~CreditingConsole() { Stop(); }
    CreditingConsole(const CreditingConsole&) = delete;
    CreditingConsole& operator=(const CreditingConsole&) = delete;

    void Stop() {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
    }
    int Credits() const { return FCredits; }

private:
    void Credit() {
        const int n = FCredits + 1;
        FJournal.Batch(At(n), {0x10});
        FJournal.Credit(0, n, 4, 10, 10 * std::int64_t{n});
        FCredits = n;
    }

    ReaderJournalFile& FJournal;
    std::atomic<int> FCredits = 0;
    std::atomic<bool> FStop = false;
    std::thread FThread;
};

TEST(ReaderBackupTest, HoldsAllThatWasCommittedWhileAConsoleWritesAndIsReadAlone) {
    const JournalFolder folder;
    const std::string backup = folder.File("backup.db");
    std::ofstream(backup) << "last week's backup, to be replaced";
    ReaderJournalFile journal(folder.File("journal.db"));
    CreditingConsole console(journal);
    const int before = console.Credits();

    const BaJournalRun run = RunBaJournal({"backup", journal.Path(), backup});
    const int after = console.Credits();
    console.Stop();

    EXPECT_EQ(run.Err, "");
    EXPECT_TRUE(run.Out.starts_with("wrote " + backup + " (")) << run.Out;
    EXPECT_EQ(run.ExitCode, 0);
    for (const char* side : {"-wal", "-shm", "-journal", ".partial", ".partial-journal"})
        EXPECT_FALSE(fs::exists(backup + side)) << side;
    // The backup alone, in a folder of its own.
    const JournalFolder elsewhere;
    const std::string moved = elsewhere.File("moved.db");
    fs::copy_file(backup, moved);
    const BaJournalRun credits = RunBaJournal({"credits", moved});
    EXPECT_EQ(credits.Err, "");
    EXPECT_EQ(credits.ExitCode, 0);
    journal.Close();
    const std::string all = RunBaJournal({"credits", journal.Path()}).Out;
    const auto rows = std::count(credits.Out.begin(), credits.Out.end(), '\n') - 1;
    EXPECT_GE(rows, before) << "credits committed before the backup began are missing";
    EXPECT_LE(rows, after);
    EXPECT_TRUE(all.starts_with(credits.Out)) << "the backup is no snapshot of the journal";
    EXPECT_EQ(RunBaJournal({"log", moved}).ExitCode, 0);
    EXPECT_TRUE(fs::directory_iterator(elsewhere.Path()) != fs::directory_iterator() &&
                std::next(fs::directory_iterator(elsewhere.Path())) == fs::directory_iterator())
        << "reading the backup left a file beside it";
}

TEST(ReaderBackupTest, RefusesTheJournalItselfByAnyNameAndLeavesItAsItWas) {
    const JournalFolder folder;
    ReaderJournalFile journal(folder.File("journal.db"));
    journal.Session(At(0), At(1));
    journal.Close();
    const std::string content = FileContent(journal.Path());
    const std::string otherName = (folder.Path() / "." / "journal.db").string();

    const BaJournalRun run = RunBaJournal({"backup", journal.Path(), otherName});

    EXPECT_EQ(run.Err, "ba-journal: " + otherName + ": is the journal itself\n");
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(FileContent(journal.Path()) == content);
    EXPECT_FALSE(fs::exists(otherName + ".partial"));
}

} // namespace
