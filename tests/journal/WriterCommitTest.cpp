// When what was added is in the file without a Flush(): a batch holding a credit within 100 ms of
// its Add(), any other entry within 1 s, seen through a connection of the test's own; and a
// console killed right after a credit leaves a readable file that holds everything committed.
#include "ChildProcess.h"
#include "WriterRig.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <ostream>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

using TClock = std::chrono::steady_clock;

bool CountsARow(const std::string& Path, const std::string& Sql) {
    try {
        return ReadNumber(Path, Sql) > 0;
    } catch (const std::runtime_error&) {
        return false; // the file or its tables are still being made
    }
}

// Polls the file until Sql counts a row, for at most Bound; whether it did. A file that still
// cannot be read at the end fails with its reason. A commit through another connection gives no
// signal to wait on, and the bound is what the case measures, so this looks every millisecond.
bool CountsARowWithin(const std::string& Path, const std::string& Sql,
                      std::chrono::milliseconds Bound) {
    const auto Deadline = TClock::now() + Bound;
    while (!CountsARow(Path, Sql)) {
        if (TClock::now() >= Deadline)
            return ReadNumber(Path, Sql) > 0;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct CommitCase {
    const char* Name;
    TJournalEntry Added;
    const char* Committed; // counts the entry once it is committed
    std::chrono::milliseconds Bound;
};

std::ostream& operator<<(std::ostream& Out, const CommitCase& C) {
    return Out << C.Name;
}

const CommitCase CommitCases[] = {
    {"ABatchHoldingACreditWithin100ms", CreditBatch(1, {0x10}, CreditEvent(0, 2, 1, 10, 10)),
     "SELECT count(*) FROM entry", 100ms},
    {"ABatchWithin1s", BatchEntry(1, {0x80}), "SELECT count(*) FROM entry", 1000ms},
    {"ABatchWithAnswersWithin1s",
     AnsweredBatch(BatchEntry(1, {0x80}, Packed({AnswerEvent(0, 0x02)})), true),
     "SELECT count(*) FROM entry", 1000ms},
};

class JournalCommitTest : public ::testing::TestWithParam<CommitCase> {
protected:
    JournalFolder Folder;
    const std::string Path = Folder.File("journal.db");
};

TEST_P(JournalCommitTest, AnEntryIsInTheFileWithinItsBoundWithoutAFlush) {
    TJournal Journal(Path, TestSession, NoFailureExpected());
    Journal.Flush(); // the file is open and the session begun
    Journal.Add(GetParam().Added);
    EXPECT_TRUE(CountsARowWithin(Path, GetParam().Committed, GetParam().Bound));
}

INSTANTIATE_TEST_SUITE_P(Entries, JournalCommitTest, ::testing::ValuesIn(CommitCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(JournalKillTest, AKillRightAfterACreditLeavesAReadableFileWithEverythingCommitted) {
    JournalFolder Folder;
    const std::string Path = Folder.File("journal.db");
    ChildProcess Console(BA_WRITER_KILL_CHILD, {Path}, {});
    ASSERT_TRUE(Console.WaitForOutput("credit added\n", 10s));
    ASSERT_TRUE(CountsARowWithin(Path, "SELECT count(*) FROM entry WHERE time_us = 3", 1000ms));
    ASSERT_EQ(kill(Console.Pid(), SIGKILL), 0);
    ASSERT_EQ(Console.Wait(10s), 128 + SIGKILL);

    EXPECT_EQ(ReadRows(Path, "PRAGMA integrity_check"), (std::vector<Row>{{"ok"}}));
    EXPECT_EQ(ReadRows(Path, "SELECT kind, time_us, went_out FROM entry WHERE seq <= "
                             "(SELECT seq FROM entry WHERE time_us = 3) ORDER BY seq"),
              (std::vector<Row>{{"batch", "1", "1"}, {"sent", "2", "1"}, {"batch", "3", "NULL"}}));
    EXPECT_EQ(CreditsIn(Path, "SELECT events FROM entry WHERE kind = 'batch' ORDER BY seq"),
              (std::vector<Row>{{"0", "2", "1", "10", "10"}}));
    EXPECT_EQ(ReadRows(Path, "SELECT ended_us FROM session"), (std::vector<Row>{{"NULL"}}));
}

} // namespace
