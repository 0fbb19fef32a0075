// ba-journal prune: the sessions that ended before the date go with their entries and credits,
// while a console writes on to the file; sessions still running or killed stay. The space goes
// back in steps in a journal of version 2, stays for later entries in one of version 1, and
// --compact gives it back at once but only while no other program has the file open.
#include "JournalFolder.h"
#include "ReaderJournalFile.h"
#include "ReaderProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

// Prune's report: the rows removed, then what became of the space they took.
void ExpectReport(const std::string& Out, const std::string& Removed, const std::string& Space) {
    EXPECT_TRUE(std::regex_match(Out, std::regex(Removed + "\n" + Space + "\n"))) << Out;
}

const char* const Smaller = "the file is [0-9]+ bytes smaller";
const char* const Kept = "[0-9]+ bytes free in the file are kept for later entries; --compact, "
                         "with every console closed, gives them back";

std::int64_t Day(int Day, int Hour) {
    return Utc(2024, 1, Day, Hour, 0, 0);
}

class ReaderPruneTest : public testing::TestWithParam<int> {
protected:
    // Five sessions: two that ended before January 5th (four entries), one killed on the 3rd,
    // one that ended at the 5th's first moment, and the running console's own.
    void SetUp() override {
        Journal.Session(Day(1, 8), Day(1, 18));
        Journal.Batch(Day(1, 9), {0x80});
        Journal.Answer(0x02, 0);
        Journal.Batch(Day(1, 10), {0x10});
        Journal.Credit(0, 1, 3, 5, 5);
        // Pages enough to leave free ones behind unless the file is vacuumed.
        Journal.Action(Day(1, 11), "Readme", std::string(40000, 'x'));
        Journal.Session(Day(2, 8), Day(2, 18));
        Journal.Batch(Day(2, 9), {0x10});
        Journal.Credit(0, 1, 0, 0, 0);
        Journal.Session(Day(3, 8), std::nullopt);
        Journal.Batch(Day(3, 9), {0x2F});
        Journal.Session(Day(4, 8), Day(5, 0));
        Journal.Batch(Day(4, 9), {0x10});
        Journal.Credit(0, 1, 4, 10, 10);
        Journal.Session(Day(5, 8), std::nullopt);
        Journal.Batch(Day(5, 9), {0x11});
    }

    std::string Sessions() { return RunBaJournal({"sessions", Journal.Path()}).Out; }

    std::int64_t Version() const { return GetParam(); }

    JournalFolder Folder;
    ReaderJournalFile Journal{Folder.File("journal.db"), GetParam()};
};

TEST_P(ReaderPruneTest, RemovesTheSessionsThatEndedBeforeTheDateWhileAConsoleWrites) {
    const BaJournalRun run = RunBaJournal({"prune", Journal.Path(), "--before", "2024-01-05"});

    EXPECT_EQ(run.Err, "");
    ExpectReport(run.Out, "removed 2 sessions and 4 entries", Version() == 2 ? Smaller : Kept);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(Sessions(), "session,started,ended,port,credits,total\n"
                          "3,2024-01-03 08:00:00.000,,/dev/ttyUSB0,0,0\n"
                          "4,2024-01-04 08:00:00.000,2024-01-05 00:00:00.000,/dev/ttyUSB0,1,10\n"
                          "5,2024-01-05 08:00:00.000,,/dev/ttyUSB0,0,0\n");
    EXPECT_EQ(RunBaJournal({"credits", Journal.Path()}).Out,
              "time,session,count,bill_type,value,total\n"
              "2024-01-04 09:00:00.000,4,1,4,10,10\n");
    EXPECT_EQ(Journal.Number("SELECT count(*) FROM entry"), 3);
    if (Version() == 2) {
        EXPECT_EQ(
            Journal.Number(
                "SELECT count(*) FROM entry INDEXED BY entry_credits WHERE credits IS NOT NULL"),
            1);
        EXPECT_EQ(Journal.Number("PRAGMA freelist_count"), 0) << "the space was not given back";
    } else {
        EXPECT_GT(Journal.Number("PRAGMA freelist_count"), 0) << "the free pages went";
    }

    // The console goes on writing to its session.
    Journal.Batch(Day(5, 10), {0x10});
    Journal.Close();
    EXPECT_EQ(RunBaJournal({"log", Journal.Path(), "--session", "5"}).Out,
              "2024-01-05 09:00:00.000  Receive [0x11]\n"
              "2024-01-05 10:00:00.000  Receive [0x10]\n");
}

TEST_P(ReaderPruneTest, RemovesNothingTwiceAndASessionEndingAtTheDateLast) {
    EXPECT_EQ(RunBaJournal({"prune", Journal.Path(), "--before", "2024-01-05"}).ExitCode, 0);

    const std::string again = RunBaJournal({"prune", Journal.Path(), "--before", "2024-01-05"}).Out;
    if (Version() == 2)
        EXPECT_EQ(again, "removed 0 sessions and 0 entries\n");
    else
        ExpectReport(again, "removed 0 sessions and 0 entries", Kept);
    // Its rows shared their pages with others: none is freed.
    const std::string last =
        RunBaJournal({"prune", Journal.Path(), "--before", "2024-01-05 00:00:01"}).Out;
    if (Version() == 2)
        EXPECT_EQ(last, "removed 1 session and 1 entry\n");
    else
        ExpectReport(last, "removed 1 session and 1 entry", Kept);
    EXPECT_EQ(Journal.Number("SELECT count(*) FROM entry"), 2);
    EXPECT_EQ(Sessions(), "session,started,ended,port,credits,total\n"
                          "3,2024-01-03 08:00:00.000,,/dev/ttyUSB0,0,0\n"
                          "5,2024-01-05 08:00:00.000,,/dev/ttyUSB0,0,0\n");
}

TEST_P(ReaderPruneTest, CompactIsRefusedWhileAConsoleHasTheJournalOpen) {
    const BaJournalRun run =
        RunBaJournal({"prune", Journal.Path(), "--before", "2024-01-05", "--compact"});

    EXPECT_EQ(run.Err, "ba-journal: " + Journal.Path() +
                           ": open in another program (a console, or another ba-journal); "
                           "--compact needs every console closed\n");
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(Journal.Number("SELECT count(*) FROM session"), 5) << "something was removed";
    Journal.Batch(Day(5, 10), {0x10}); // the console writes on
}

TEST_P(ReaderPruneTest, CompactOnceTheConsolesEndedGivesTheSpaceBackAndKeepsItGivingBack) {
    Journal.Close();

    const BaJournalRun run =
        RunBaJournal({"prune", Journal.Path(), "--before", "2024-01-05", "--compact"});

    EXPECT_EQ(run.Err, "");
    ExpectReport(run.Out, "removed 2 sessions and 4 entries", Smaller);
    EXPECT_EQ(run.ExitCode, 0);
    ReaderJournalFile after(Journal.Path());
    EXPECT_EQ(after.Number("PRAGMA freelist_count"), 0);
    EXPECT_EQ(after.Number("PRAGMA auto_vacuum"), 2) << "not INCREMENTAL from now on";
    EXPECT_EQ(after.Number("SELECT count(*) FROM entry"), 3);
}

// A console killed leaves its -wal and -shm behind, but its lock went with it.
TEST_P(ReaderPruneTest, CompactIsNotHeldUpByAKilledConsole) {
    const std::string killed = Folder.File("killed.db");
    for (const char* side : {"", "-wal", "-shm"})
        std::filesystem::copy_file(Journal.Path() + side, killed + side);

    const BaJournalRun run = RunBaJournal({"prune", killed, "--before", "2024-01-05", "--compact"});

    EXPECT_EQ(run.Err, "");
    ExpectReport(run.Out, "removed 2 sessions and 4 entries", Smaller);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(RunBaJournal({"sessions", killed}).Out,
              "session,started,ended,port,credits,total\n"
              "3,2024-01-03 08:00:00.000,,/dev/ttyUSB0,0,0\n"
              "4,2024-01-04 08:00:00.000,2024-01-05 00:00:00.000,/dev/ttyUSB0,1,10\n"
              "5,2024-01-05 08:00:00.000,,/dev/ttyUSB0,0,0\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, ReaderPruneTest, testing::Values(1, 2),
                         [](const auto& Info) { return "Version" + std::to_string(Info.param); });

} // namespace
