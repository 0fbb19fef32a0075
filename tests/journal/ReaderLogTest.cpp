// The log that ba-journal rebuilds from a journal: the lines the console's window showed, each
// after the time of the entry that gave it, for journals built row by row.
#include "JournalFolder.h"
#include "ReaderJournalFile.h"
#include "ReaderProgram.h"

#include <gtest/gtest.h>

namespace {

// The seasonal case calls Utc directly instead, because it needs dates in January and July.
std::int64_t At(int Hour, int Minute, int Second, int Microsecond = 0) {
    return Utc(2024, 1, 5, Hour, Minute, Second, Microsecond);
}

void AnswersAtTheirPositions(ReaderJournalFile& J) {
    J.Session(At(9, 0, 0), At(18, 0, 0));
    // The 123456 microseconds show as .123. 0x81 takes 0x03 as its type byte and both share one
    // line, while 0x55 gives no line at all.
    J.Batch(At(10, 0, 0, 123456), {0x80, 0x8F, 0x2F, 0x81, 0x03, 0x55, 0x20});
    J.Answer(0x02, 0);
    // The line for this answer is expected too. The batch's stored flag ends as 1, since the later
    // Answer at position 3 sets it again.
    J.Answer(0x02, 1, false);
    // The decision gives no line itself; only the 0x0F answer after it shows.
    J.Decision(3, 4, TBatchEvent::THow::Rejected);
    J.Answer(0x0F, 3);
}

void TypeBytesAsCodes(ReaderJournalFile& J) {
    J.Session(At(9, 0, 0), At(18, 0, 0));
    // 0x10 plays two parts: after 0x81 it reads as type [0x00], and then it shows again as a code
    // with its own credit.
    J.Batch(At(10, 0, 1), {0x81, 0x10});
    J.Decision(0, 1, TBatchEvent::THow::Accepted);
    J.Answer(0x02, 0);
    J.Credit(1, 1, 1, 5, 5);
    // The second 0x81 is the first one's type byte, shown as [0x01], and also a report itself,
    // which takes 0x11 as its type, again [0x01]. 0x11 then shows alone, so three bytes give three
    // lines.
    J.Batch(At(10, 0, 2), {0x81, 0x81, 0x11});
}

void ReportHeldOverABatchEnd(ReaderJournalFile& J) {
    J.Session(At(9, 0, 0), At(18, 0, 0));
    // 0x81 ends the batch without its type byte, so no line appears for it yet.
    J.Batch(At(10, 0, 1), {0x10, 0x81});
    J.Credit(0, 1, 0, 0, 0);
    // This command falls between the report and its type byte; it shows at 10:00:01.500 and must
    // not break the pairing.
    J.Command(At(10, 0, 1, 500000), 0x3E, "toggle");
    J.Batch(At(10, 0, 2), {0x05, 0x11});
    // Position -1 points at the held report. Its line [0x81][0x05] and the answer carry 10:00:02,
    // the time of the batch that completed it.
    J.Decision(-1, 6, TBatchEvent::THow::Rejected);
    J.Answer(0x0F, -1);
}

void ReportExpired(ReaderJournalFile& J) {
    J.Session(At(9, 0, 0), At(18, 0, 0));
    J.Batch(At(10, 0, 1), {0x81});
    // Expiry ends the wait: 0x81 shows alone at 10:00:01.750. The 0x05 that follows then belongs
    // to no report and gives no line, leaving only 0x10.
    J.Expired(At(10, 0, 1, 750000));
    J.Batch(At(10, 0, 3), {0x05, 0x10});
}

void CommandsSent(ReaderJournalFile& J) {
    J.Session(At(9, 0, 0), At(18, 0, 0));
    J.Command(At(10, 0, 1), 0x30, "reset");
    // The toggle bytes 0x3E and 0x5E are expected with a single space after Send, the other
    // commands with the padded form.
    J.Command(At(10, 0, 2), 0x3E, "toggle");
    J.Command(At(10, 0, 3), 0x5E, "toggle");
    J.Command(At(10, 0, 4), 0x02, "accept");
    J.Command(At(10, 0, 5), 0x0F, "reject");
}

void ActionsTaken(ReaderJournalFile& J) {
    J.Session(At(9, 0, 0), At(18, 0, 0));
    // The text splits at its line breaks into three lines, the middle one empty; the closing break
    // adds no fourth. All bear the entry's time.
    J.Action(At(10, 0, 1), "Readme", "Bill acceptor console\r\n\r\nvalues, see BILLVALUE.TXT\r\n");
    // From here on, none of the entries may add a line.
    J.Action(At(10, 0, 2), "Clear Memo");
    J.Action(At(10, 0, 3), "RESET");
    J.Remark(At(10, 0, 4), "link", "lost");
    J.Remark(At(10, 0, 5), "message", "");
    J.Remark(At(10, 0, 6), "decision", "operator accepted");
}

void TwoSessions(ReaderJournalFile& J) {
    J.Session(At(9, 0, 0), At(10, 0, 0));
    // The session ends with 0x81 still waiting. The next session's 0x05 must not complete it, so
    // neither byte shows.
    J.Batch(At(9, 30, 0), {0x10, 0x81});
    J.Session(At(11, 0, 0), std::nullopt);
    J.Batch(At(11, 0, 1), {0x05, 0x11});
}

void FourBatches(ReaderJournalFile& J) {
    J.Session(At(9, 0, 0), At(18, 0, 0));
    J.Batch(At(10, 0, 0), {0x10});
    // The since case starts after this batch, yet its 0x81 must still pair with the 0x03 of the
    // next one: entries before the bound are followed but not printed. The until bound then shuts
    // out the batch at exactly 10:00:03.
    J.Batch(At(10, 0, 1), {0x11, 0x81});
    J.Batch(At(10, 0, 2), {0x03, 0x2F});
    J.Batch(At(10, 0, 3), {0x10});
}

void WinterAndSummer(ReaderJournalFile& J) {
    J.Session(Utc(2024, 1, 5, 9, 0, 0), std::nullopt);
    J.Batch(Utc(2024, 1, 5, 10, 0, 0), {0x10});
    // Berlin is two hours ahead in July, so the since bound of 12:00 means 10:00 UTC: this batch,
    // a second earlier, stays out and the next is in. An until of 2024-07-05 means that day's
    // local midnight and drops both.
    J.Batch(Utc(2024, 7, 5, 9, 59, 59), {0x2F});
    // 999999 microseconds must be cut to .999, not rounded up into the next second.
    J.Batch(Utc(2024, 7, 5, 10, 0, 0, 999999), {0x11});
}

// Build fills an open journal with entries; the test closes it and runs the log command with
// Options.
struct LogCase {
    const char* Name;
    void (*Build)(ReaderJournalFile&);
    std::vector<std::string> Options;
    const char* TimeZone;
    const char* Expected;

    // Names the row in a failure's report.
    friend void PrintTo(const LogCase& Row, std::ostream* Out) { *Out << Row.Name; }
};

// Expected holds the full output, so a missing, extra or reordered line fails the row, as does a
// change of spacing.
const LogCase LogCases[] = {
    {"EachAnswerFollowsTheCodeItAnswersAtTheBatchsTime",
     AnswersAtTheirPositions,
     {},
     "UTC",
     "2024-01-05 10:00:00.123  Receive [0x80]\n"
     "2024-01-05 10:00:00.123  Send      [0x02]\n"
     "2024-01-05 10:00:00.123  Receive [0x8F]\n"
     "2024-01-05 10:00:00.123  Send      [0x02]\n"
     "2024-01-05 10:00:00.123  Receive [0x2F]\n"
     "2024-01-05 10:00:00.123  Receive [0x81][0x03]\n"
     "2024-01-05 10:00:00.123  Send      [0x0F]\n"
     "2024-01-05 10:00:00.123  Receive [0x20]\n"},
    {"ATypeByteIsAlsoACodeOfItsOwn",
     TypeBytesAsCodes,
     {},
     "UTC",
     "2024-01-05 10:00:01.000  Receive [0x81][0x00]\n"
     "2024-01-05 10:00:01.000  Send      [0x02]\n"
     "2024-01-05 10:00:01.000  Receive [0x10]\n"
     "2024-01-05 10:00:02.000  Receive [0x81][0x01]\n"
     "2024-01-05 10:00:02.000  Receive [0x81][0x01]\n"
     "2024-01-05 10:00:02.000  Receive [0x11]\n"},
    {"AReportEndingItsBatchTakesTheNextBatchsFirstByte",
     ReportHeldOverABatchEnd,
     {},
     "UTC",
     "2024-01-05 10:00:01.000  Receive [0x10]\n"
     "2024-01-05 10:00:01.500  Send [0x3E]\n"
     "2024-01-05 10:00:02.000  Receive [0x81][0x05]\n"
     "2024-01-05 10:00:02.000  Send      [0x0F]\n"
     "2024-01-05 10:00:02.000  Receive [0x11]\n"},
    {"AnExpiredReportShowsWithoutATypeByteAndTakesNone",
     ReportExpired,
     {},
     "UTC",
     "2024-01-05 10:00:01.750  Receive [0x81]\n"
     "2024-01-05 10:00:03.000  Receive [0x10]\n"},
    {"ACommandsByteShowsAtItsOwnTime",
     CommandsSent,
     {},
     "UTC",
     "2024-01-05 10:00:01.000  Send      [0x30]\n"
     "2024-01-05 10:00:02.000  Send [0x3E]\n"
     "2024-01-05 10:00:03.000  Send [0x5E]\n"
     "2024-01-05 10:00:04.000  Send      [0x02]\n"
     "2024-01-05 10:00:05.000  Send      [0x0F]\n"},
    {"ReadmeShowsItsLinesAndNoOtherEntryShowsAny",
     ActionsTaken,
     {},
     "UTC",
     "2024-01-05 10:00:01.000  Bill acceptor console\n"
     "2024-01-05 10:00:01.000  \n"
     "2024-01-05 10:00:01.000  values, see BILLVALUE.TXT\n"},
    {"ASecondSessionStartsWithNoReportHeld",
     TwoSessions,
     {},
     "UTC",
     "2024-01-05 09:30:00.000  Receive [0x10]\n"
     "2024-01-05 11:00:01.000  Receive [0x11]\n"},
    {"SessionChoosesOne",
     TwoSessions,
     {"--session", "2"},
     "UTC",
     "2024-01-05 11:00:01.000  Receive [0x11]\n"},
    {"SinceTakesItsMomentAndWhatCameBeforeStillCounts",
     FourBatches,
     {"--since", "2024-01-05T10:00:02", "--until", "2024-01-05 10:00:03"},
     "UTC",
     "2024-01-05 10:00:02.000  Receive [0x81][0x03]\n"
     "2024-01-05 10:00:02.000  Receive [0x2F]\n"},
    {"TimesAreLocalInWinterAndSummer",
     WinterAndSummer,
     {},
     "Europe/Berlin",
     "2024-01-05 11:00:00.000  Receive [0x10]\n"
     "2024-07-05 11:59:59.000  Receive [0x2F]\n"
     "2024-07-05 12:00:00.999  Receive [0x11]\n"},
    {"SinceIsLocalTime",
     WinterAndSummer,
     {"--since", "2024-07-05 12:00"},
     "Europe/Berlin",
     "2024-07-05 12:00:00.999  Receive [0x11]\n"},
    {"UntilADayEndsBeforeItsMidnight",
     WinterAndSummer,
     {"--until", "2024-07-05"},
     "Europe/Berlin",
     "2024-01-05 11:00:00.000  Receive [0x10]\n"},
};

class ReaderLogTest : public testing::TestWithParam<LogCase> {};

TEST_P(ReaderLogTest, ShowsTheLinesTheWindowShowed) {
    const LogCase& row = GetParam();
    const JournalFolder folder;
    ReaderJournalFile journal(folder.File("journal.db"));
    // A fresh journal is built for each row, so cases that share a builder, such as TwoSessions,
    // do not affect one another.
    row.Build(journal);
    // Ends the writing before the program runs, with the entries in the file itself.
    journal.Close();

    std::vector<std::string> arguments = {"log", journal.Path()};
    // Options follow the command and the path; an empty list asks for the whole log.
    arguments.insert(arguments.end(), row.Options.begin(), row.Options.end());
    const BaJournalRun run = RunBaJournal(arguments, row.TimeZone);

    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, row.Expected);
    EXPECT_EQ(run.ExitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Journals, ReaderLogTest, testing::ValuesIn(LogCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
