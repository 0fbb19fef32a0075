// ba-journal's CSV: the credits and the sessions of a journal, field for field.
#include "JournalFolder.h"
#include "ReaderJournalFile.h"
#include "ReaderProgram.h"

#include <gtest/gtest.h>

namespace {

// Times are given in UTC; the Europe/Berlin rows expect them one hour later, as it is winter
// there.
std::int64_t At(int Hour, int Minute, int Second, int Microsecond = 0) {
    return Utc(2024, 1, 5, Hour, Minute, Second, Microsecond);
}

// An ended session with three credits, two of them in one batch, one still running with one,
// and a killed one with none; the ports hold what CSV must quote.
void BuildThreeSessions(ReaderJournalFile& J) {
    // The 250000 microseconds come back as .250 in the ended column, just as the 5000 of the first
    // batch become .005.
    J.Session(At(9, 0, 0), At(17, 30, 0, 250000), "/dev/ttyUSB0");
    J.Batch(At(10, 0, 0, 5000), {0x81, 0x03, 0x10});
    J.Decision(0, 4, TBatchEvent::THow::Accepted);
    J.Answer(0x02, 0);
    // Count and total are handed in, not computed, so they must run on by hand: 10, then 10 + 20 =
    // 30.
    J.Credit(2, 1, 4, 10, 10);
    J.Batch(At(10, 5, 0), {0x10, 0x2F, 0x10});
    J.Credit(0, 2, 5, 20, 30);
    // A credit of bill type 0 and value 0 still counts as a credit but leaves the total at 30,
    // hence "3,30" for this session.
    J.Credit(2, 3, 0, 0, 30);
    // The comma forces quotes around the field, and each quote inside it is doubled. Counts and
    // totals start again with the new session.
    J.Session(At(18, 0, 0), std::nullopt, "/tmp/sim,1 \"left\"");
    J.Batch(At(18, 10, 0), {0x10});
    J.Credit(0, 1, 16, 500, 500);
    // A line break inside a field must survive within quotes, so this session's row spans two
    // lines of the output.
    J.Session(At(19, 0, 0), std::nullopt, "COM\r\n2");
    J.Batch(At(19, 0, 1), {0x80});
    J.Answer(0x02, 0);
}

// One run of the program: its arguments, its time zone and the exact text it must print.
struct CsvCase {
    const char* Name;
    std::vector<std::string> Arguments; // after the command and the journal's path
    const char* TimeZone;
    const char* Expected;

    // Names the row in a failure's report.
    friend void PrintTo(const CsvCase& Row, std::ostream* Out) { *Out << Row.Name; }
};

const char* const CreditsHeader = "time,session,count,bill_type,value,total\n";

// The since bound is inclusive and the until bound exclusive: 10:05 keeps both credits of
// 10:05:00.000, while 18:10 drops the one at 18:10:00.000. Bounds are read in the row's time zone:
// 11:01 in Berlin is 10:01 UTC, so the credit of 10:00 falls out and those of 10:05 stay.
const CsvCase CsvCases[] = {
    {"SessionsWithTheirCreditsAndTheMoneyTaken",
     {"sessions"},
     "UTC",
     "session,started,ended,port,credits,total\n"
     "1,2024-01-05 09:00:00.000,2024-01-05 17:30:00.250,/dev/ttyUSB0,3,30\n"
     "2,2024-01-05 18:00:00.000,,\"/tmp/sim,1 \"\"left\"\"\",1,500\n"
     "3,2024-01-05 19:00:00.000,,\"COM\r\n2\",0,0\n"},
    {"SessionsInLocalTime",
     {"sessions"},
     "Europe/Berlin",
     "session,started,ended,port,credits,total\n"
     "1,2024-01-05 10:00:00.000,2024-01-05 18:30:00.250,/dev/ttyUSB0,3,30\n"
     "2,2024-01-05 19:00:00.000,,\"/tmp/sim,1 \"\"left\"\"\",1,500\n"
     "3,2024-01-05 20:00:00.000,,\"COM\r\n2\",0,0\n"},
    {"EveryCreditInOrder",
     {"credits"},
     "UTC",
     "time,session,count,bill_type,value,total\n"
     "2024-01-05 10:00:00.005,1,1,4,10,10\n"
     "2024-01-05 10:05:00.000,1,2,5,20,30\n"
     "2024-01-05 10:05:00.000,1,3,0,0,30\n"
     "2024-01-05 18:10:00.000,2,1,16,500,500\n"},
    {"CreditsOfOneSession",
     {"credits", "--session", "2"},
     "UTC",
     "time,session,count,bill_type,value,total\n"
     "2024-01-05 18:10:00.000,2,1,16,500,500\n"},
    {"CreditsFromSinceOnAndBeforeUntil",
     {"credits", "--since", "2024-01-05 10:05", "--until", "2024-01-05 18:10"},
     "UTC",
     "time,session,count,bill_type,value,total\n"
     "2024-01-05 10:05:00.000,1,2,5,20,30\n"
     "2024-01-05 10:05:00.000,1,3,0,0,30\n"},
    {"CreditsSinceALocalTime",
     {"credits", "--since", "2024-01-05 11:01"},
     "Europe/Berlin",
     "time,session,count,bill_type,value,total\n"
     "2024-01-05 11:05:00.000,1,2,5,20,30\n"
     "2024-01-05 11:05:00.000,1,3,0,0,30\n"
     "2024-01-05 19:10:00.000,2,1,16,500,500\n"},
    {"NoCreditsLeavesTheHeader", {"credits", "--session", "3"}, "UTC", CreditsHeader},
};

class ReaderCsvTest : public testing::TestWithParam<CsvCase> {};

TEST_P(ReaderCsvTest, WritesEveryFieldAsRecorded) {
    const CsvCase& row = GetParam();
    const JournalFolder folder;
    ReaderJournalFile journal(folder.File("journal.db"));
    BuildThreeSessions(journal);
    // Closing first moves the entries from the -wal into the file, so the program reads a finished
    // journal.
    journal.Close();

    std::vector<std::string> arguments = row.Arguments;
    // The path goes between the command and its options: {"credits", "--session", "2"} becomes
    // credits, path, --session, 2. Each row therefore needs at least the command.
    arguments.insert(arguments.begin() + 1, journal.Path());
    const BaJournalRun run = RunBaJournal(arguments, row.TimeZone);

    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, row.Expected);
    EXPECT_EQ(run.ExitCode, 0);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which binds the Name of each row.
INSTANTIATE_TEST_SUITE_P(Journals, ReaderCsvTest, testing::ValuesIn(CsvCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
