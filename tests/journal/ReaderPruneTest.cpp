// ba-journal prune: the sessions that ended before the date go with their entries and credits,
// while a console writes on to the file; sessions still running or killed stay.
#include "JournalFolder.h"
#include "ReaderJournalFile.h"
#include "ReaderProgram.h"

#include <gtest/gtest.h>

namespace {

std::int64_t Day(int Day, int Hour) {
    return Utc(2024, 1, Day, Hour, 0, 0);
}

class ReaderPruneTest : public testing::Test {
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

    JournalFolder Folder;
    ReaderJournalFile Journal{Folder.File("journal.db")};
};

TEST_F(ReaderPruneTest, RemovesTheSessionsThatEndedBeforeTheDateWhileAConsoleWrites) {
    const BaJournalRun run = RunBaJournal({"prune", Journal.Path(), "--before", "2024-01-05"});

    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, "removed 2 sessions and 4 entries\n");
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(Sessions(), "session,started,ended,port,credits,total\n"
                          "3,2024-01-03 08:00:00.000,,/dev/ttyUSB0,0,0\n"
                          "4,2024-01-04 08:00:00.000,2024-01-05 00:00:00.000,/dev/ttyUSB0,1,10\n"
                          "5,2024-01-05 08:00:00.000,,/dev/ttyUSB0,0,0\n");
    EXPECT_EQ(RunBaJournal({"credits", Journal.Path()}).Out,
              "time,session,count,bill_type,value,total\n"
              "2024-01-04 09:00:00.000,4,1,4,10,10\n");
    EXPECT_EQ(Journal.Number("SELECT count(*) FROM entry"), 3);
    EXPECT_EQ(Journal.Number("PRAGMA freelist_count"), 0) << "the file was not vacuumed";

    // The console goes on writing to its session.
    Journal.Batch(Day(5, 10), {0x10});
    Journal.Close();
    EXPECT_EQ(RunBaJournal({"log", Journal.Path(), "--session", "5"}).Out,
              "2024-01-05 09:00:00.000  Receive [0x11]\n"
              "2024-01-05 10:00:00.000  Receive [0x10]\n");
}

TEST_F(ReaderPruneTest, RemovesNothingTwiceAndASessionEndingAtTheDateLast) {
    EXPECT_EQ(RunBaJournal({"prune", Journal.Path(), "--before", "2024-01-05"}).ExitCode, 0);

    EXPECT_EQ(RunBaJournal({"prune", Journal.Path(), "--before", "2024-01-05"}).Out,
              "removed 0 sessions and 0 entries\n");
    EXPECT_EQ(RunBaJournal({"prune", Journal.Path(), "--before", "2024-01-05 00:00:01"}).Out,
              "removed 1 session and 1 entry\n");
    EXPECT_EQ(Journal.Number("SELECT count(*) FROM entry"), 2);
    EXPECT_EQ(Sessions(), "session,started,ended,port,credits,total\n"
                          "3,2024-01-03 08:00:00.000,,/dev/ttyUSB0,0,0\n"
                          "5,2024-01-05 08:00:00.000,,/dev/ttyUSB0,0,0\n");
}

} // namespace
