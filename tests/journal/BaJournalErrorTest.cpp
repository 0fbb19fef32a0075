// ba-journal's refusals: a file that is missing, no regular file or no journal, a command, an
// argument, an option or a date it cannot take. Each is one line on standard error, exit code 2
// and no output. And the rows it cannot read: each skipped with a line, the rest shown, exit 1.
#include "JournalFolder.h"
#include "JournalSchema.h"
#include "ReaderJournalFile.h"
#include "ReaderProgram.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// Make() turns each of these into a path: Missing creates nothing there, and Device alone gives a
// path outside the test's folder.
enum class FileKind { Journal, Missing, Text, ForeignDatabase, NewerJournal, Folder, Fifo, Device };

// An SQLite file of another program's.
void WriteDatabase(const std::string& Path, const char* Sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ returns from the function it stands in, which has to be void. Make() returns a
    // string, so this check could not stand there.
    ASSERT_EQ(sqlite3_open(Path.c_str(), &db), SQLITE_OK);
    // A failed statement is only recorded here, so that the close below still runs. sqlite3_exec
    // takes the whole script, both statements of it.
    EXPECT_EQ(sqlite3_exec(db, Sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Makes the file of Kind in Folder; its path.
std::string Make(FileKind Kind, const JournalFolder& Folder) {
    const std::string path = Folder.File("journal.db");
    switch (Kind) {
    case FileKind::Journal:
        // The temporary is destroyed at the end of this statement and closes the database, so the
        // journal has no open writer left when ba-journal runs.
        ReaderJournalFile(path).Session(0, std::nullopt);
        break;
    case FileKind::Missing:
        break;
    case FileKind::Text:
        // The stream is a temporary too: it is flushed and closed at the semicolon, before the
        // path is handed out.
        std::ofstream(path) << "Port=/dev/ttyUSB0\nMode=9600,n,8,1\n";
        break;
    case FileKind::ForeignDatabase:
        // A sound database with a table and a row, so that only what it holds, and not its format,
        // can be the ground for refusing it.
        WriteDatabase(path, "CREATE TABLE notes(text); INSERT INTO notes VALUES ('bill 4');");
        break;
    case FileKind::NewerJournal:
        // The constructor first makes a complete journal, then only its version number is raised
        // by one. The expected texts say 3 outright, which is 2 + 1: when JournalNewestVersion
        // goes up, those rows of the table have to follow.
        ReaderJournalFile(path).Execute(
            "PRAGMA user_version=" + std::to_string(JournalNewestVersion + 1) + ";");
        break;
    case FileKind::Folder:
        std::filesystem::create_directory(path);
        break;
    case FileKind::Fifo:
        // Opened, it would wait for a writer that never comes.
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    case FileKind::Device:
        // Nothing is made and the folder stays empty, because the device is already there.
        return "/dev/null";
    }
    return path;
}

// Puts Path in for every {path} in Text, in arguments and expected messages alike. With the path
// /tmp/x/journal.db, "{path}.copy" becomes "/tmp/x/journal.db.copy"; a text without the mark comes
// back as it was.
std::string WithPath(std::string Text, const std::string& Path) {
    const std::string mark = "{path}";
    // The search goes on behind the path just put in, not at its start, so a path that itself
    // contained the mark could not keep the loop going for ever.
    for (std::size_t at = Text.find(mark); at != std::string::npos;
         at = Text.find(mark, at + Path.size()))
        Text.replace(at, mark.size(), Path);
    return Text;
}

// One refusal: the file to make, the command line to run and the message to expect. Expected
// leaves out the leading "ba-journal: ", which the test adds, but has the closing newline.
struct ErrorCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* Name;
    FileKind File;
    std::vector<std::string> Arguments; // {path} stands for the file's path
    const char* Expected;               // on standard error, {path} as above

    // Names the row in a failure's report.
    friend void PrintTo(const ErrorCase& Row, std::ostream* Out) { *Out << Row.Name; }
};

// Rows about the command line use a sound journal wherever they name a file, so the argument alone
// can cause the refusal. The date rows each break another rule: 2024-02-30 has the right form but
// is not in the calendar, 24:00 is past the last hour, 2024-1-5 lacks its leading zeros, and
// "2024-01-05 10" has an hour without minutes. A new row needs no other change, as the suite below
// takes its cases from this array.
const ErrorCase ErrorCases[] = {
    {"MissingFile", FileKind::Missing, {"log", "{path}"}, "{path}: No such file or directory\n"},
    {"TextFile", FileKind::Text, {"credits", "{path}"}, "{path}: file is not a database\n"},
    {"ForeignDatabase",
     FileKind::ForeignDatabase,
     {"sessions", "{path}"},
     "{path}: not a journal\n"},
    {"NewerJournal",
     FileKind::NewerJournal,
     {"log", "{path}"},
     "{path}: a journal of a newer version (3) than this program reads\n"},
    {"Folder", FileKind::Folder, {"log", "{path}"}, "{path}: Is a directory\n"},
    {"Fifo", FileKind::Fifo, {"credits", "{path}"}, "{path}: not a regular file but a FIFO\n"},
    {"FifoToPrune",
     FileKind::Fifo,
     {"prune", "{path}", "--before", "2024-01-05"},
     "{path}: not a regular file but a FIFO\n"},
    {"FifoToBackUp",
     FileKind::Fifo,
     {"backup", "{path}", "{path}.copy"},
     "{path}: not a regular file but a FIFO\n"},
    {"Device",
     FileKind::Device,
     {"sessions", "{path}"},
     "{path}: not a regular file but a device\n"},
    {"BackupOverTheJournal",
     FileKind::Journal,
     {"backup", "{path}", "{path}"},
     "{path}: is the journal itself\n"},
    {"BackupWithoutDestination",
     FileKind::Journal,
     {"backup", "{path}"},
     "backup needs the backup's path DEST after PATH (see ba-journal --help)\n"},
    {"BackupOfANewerJournal",
     FileKind::NewerJournal,
     {"backup", "{path}", "{path}.copy"},
     "{path}: a journal of a newer version (3) than this program reads\n"},
    {"CompactForLog",
     FileKind::Journal,
     {"log", "{path}", "--compact"},
     "log takes no option --compact (see ba-journal --help)\n"},
    {"CompactTwice",
     FileKind::Journal,
     {"prune", "{path}", "--before", "2024-01-05", "--compact", "--compact"},
     "option --compact given twice (see ba-journal --help)\n"},
    {"CompactWithoutBefore",
     FileKind::Journal,
     {"prune", "{path}", "--compact"},
     "prune needs --before DATE (see ba-journal --help)\n"},
    {"PruneOfAMissingFile",
     FileKind::Missing,
     {"prune", "{path}", "--before", "2024-01-05"},
     "{path}: No such file or directory\n"},
    {"PruneOfATextFile",
     FileKind::Text,
     {"prune", "{path}", "--before", "2024-01-05"},
     "{path}: file is not a database\n"},
    {"NoCommand", FileKind::Journal, {}, "no command given (see ba-journal --help)\n"},
    {"UnknownCommand",
     FileKind::Journal,
     {"list", "{path}"},
     "unknown command \"list\" (see ba-journal --help)\n"},
    {"MissingPath",
     FileKind::Journal,
     {"log"},
     "log needs the journal's PATH (see ba-journal --help)\n"},
    {"MissingPathAfterAnOption",
     FileKind::Journal,
     {"credits", "--session", "1"},
     "credits needs the journal's PATH (see ba-journal --help)\n"},
    {"SecondPath",
     FileKind::Journal,
     {"log", "{path}", "other.db"},
     "unexpected argument \"other.db\" (see ba-journal --help)\n"},
    {"MonthThirteen",
     FileKind::Journal,
     {"log", "{path}", "--since", "2024-13-01"},
     "--since takes a date YYYY-MM-DD[ HH:MM[:SS]], not \"2024-13-01\" (see ba-journal --help)\n"},
    {"February30th",
     FileKind::Journal,
     {"credits", "{path}", "--until", "2024-02-30"},
     "--until takes a date YYYY-MM-DD[ HH:MM[:SS]], not \"2024-02-30\" (see ba-journal --help)\n"},
    {"Hour24",
     FileKind::Journal,
     {"log", "{path}", "--until", "2024-01-05 24:00"},
     "--until takes a date YYYY-MM-DD[ HH:MM[:SS]], not \"2024-01-05 24:00\" (see ba-journal "
     "--help)\n"},
    {"DigitsLeftOut",
     FileKind::Journal,
     {"log", "{path}", "--since", "2024-1-5"},
     "--since takes a date YYYY-MM-DD[ HH:MM[:SS]], not \"2024-1-5\" (see ba-journal --help)\n"},
    {"HourWithoutMinutes",
     FileKind::Journal,
     {"prune", "{path}", "--before", "2024-01-05 10"},
     "--before takes a date YYYY-MM-DD[ HH:MM[:SS]], not \"2024-01-05 10\" (see ba-journal "
     "--help)\n"},
    {"Words",
     FileKind::Journal,
     {"log", "{path}", "--since", "yesterday"},
     "--since takes a date YYYY-MM-DD[ HH:MM[:SS]], not \"yesterday\" (see ba-journal --help)\n"},
    {"PruneWithoutBefore",
     FileKind::Journal,
     {"prune", "{path}"},
     "prune needs --before DATE (see ba-journal --help)\n"},
    {"DateForSessions",
     FileKind::Journal,
     {"sessions", "{path}", "--since", "2024-01-05"},
     "sessions takes no option --since (see ba-journal --help)\n"},
    {"BeforeForLog",
     FileKind::Journal,
     {"log", "{path}", "--before", "2024-01-05"},
     "log takes no option --before (see ba-journal --help)\n"},
    {"SessionForPrune",
     FileKind::Journal,
     {"prune", "{path}", "--before", "2024-01-05", "--session", "1"},
     "prune takes no option --session (see ba-journal --help)\n"},
    {"UnknownOption",
     FileKind::Journal,
     {"log", "{path}", "--verbose", "1"},
     "unknown option --verbose (see ba-journal --help)\n"},
    {"OptionWithoutValue",
     FileKind::Journal,
     {"log", "{path}", "--session"},
     "option --session needs a value (see ba-journal --help)\n"},
    {"SessionZero",
     FileKind::Journal,
     {"log", "{path}", "--session", "0"},
     "--session takes a session's number, not \"0\" (see ba-journal --help)\n"},
    {"SessionWithLetters",
     FileKind::Journal,
     {"credits", "{path}", "--session", "1x"},
     "--session takes a session's number, not \"1x\" (see ba-journal --help)\n"},
    {"OptionTwice",
     FileKind::Journal,
     {"log", "{path}", "--since", "2024-01-05", "--since", "2024-01-06"},
     "option --since given twice (see ba-journal --help)\n"},
};

class BaJournalErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(BaJournalErrorTest, IsOneLineOnStandardErrorWithExitCode2) {
    const ErrorCase& row = GetParam();
    // Declared before the run and alive until the test ends, since the folder and its files go
    // with the object.
    const JournalFolder folder;
    const std::string path = Make(row.File, folder);
    std::vector<std::string> arguments;
    // The same path goes into the arguments and into the expected text, so the message must name
    // the file just as the command line did.
    for (const std::string& argument : row.Arguments)
        arguments.push_back(WithPath(argument, path));

    const BaJournalRun run = RunBaJournal(arguments);

    // The whole of standard error is compared, so a second line or a missing newline fails as well
    // as a wrong word.
    EXPECT_EQ(run.Err, "ba-journal: " + WithPath(row.Expected, path));
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.ExitCode, 2);
    // SQLite by default creates a database that it is asked to open and does not find. This
    // catches a command that would leave an empty file behind after a mistyped path.
    if (row.File == FileKind::Missing) {
        EXPECT_FALSE(std::filesystem::exists(path)) << "reading made the file";
    }
}

// The lambda names each test after its row instead of its index, so a single case can be picked
// with a filter and stays the same when rows are put in before it.
INSTANTIATE_TEST_SUITE_P(Refusals, BaJournalErrorTest, testing::ValuesIn(ErrorCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(BaJournalHelpTest, PrintsTheUsageWithExitCode0) {
    // Help is asked for alone and at the end of a full command line. The test makes no journal.db,
    // so the second form expects the usage and no complaint about the file.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"log", "journal.db", "--help"}}) {
        const BaJournalRun run = RunBaJournal(arguments);
        // Only the beginning is pinned, which leaves the rest of the usage free to grow with new
        // commands and options.
        EXPECT_TRUE(run.Out.starts_with("usage: ba-journal COMMAND PATH")) << run.Out;
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.ExitCode, 0);
    }
}

// Rows that cannot be read, in journals of either version: a batch whose events cannot be
// unpacked and an entry of a kind the reader does not know. Each is told with its number and
// skipped; the rest is shown. In a journal of version 2 only the batches whose rows hold credits
// are read for credits, and sessions sums those rows' columns, which damaged events do not touch.
struct DamageCase {
    // Passed to ba-journal as it stands, and also used in the test's name together with Version,
    // so no two rows may share both.
    const char* Command;
    int Version;
    // The complete standard output, compared exactly.
    const char* Expected;
    std::vector<int> Skipped; // the entries told as skipped, in order
};

// The test writes four entries: 1 and 3 are sound, 2 has damaged events and 4 has the unknown
// kind. So log tells 2 and 4, while credits and sessions pass over 4 without a word, as it is no
// batch. For version 2 they do not tell 2 either, because its row holds no credits. The sessions
// lines start in 1970 and have no end because the session is written with start 0 and nullopt.
const DamageCase DamageCases[] = {
    {"log",
     1,
     "2024-01-05 10:00:00.000  Receive [0x10]\n"
     "2024-01-05 10:00:02.000  Receive [0x2F]\n",
     {2, 4}},
    {"log",
     2,
     "2024-01-05 10:00:00.000  Receive [0x10]\n"
     "2024-01-05 10:00:02.000  Receive [0x2F]\n",
     {2, 4}},
    {"credits",
     1,
     "time,session,count,bill_type,value,total\n"
     "2024-01-05 10:00:00.000,1,1,4,10,10\n",
     {2}},
    {"sessions",
     1,
     "session,started,ended,port,credits,total\n"
     "1,1970-01-01 00:00:00.000,,/dev/ttyUSB0,1,10\n",
     {2}},
    {"credits",
     2,
     "time,session,count,bill_type,value,total\n"
     "2024-01-05 10:00:00.000,1,1,4,10,10\n",
     {}},
    {"sessions",
     2,
     "session,started,ended,port,credits,total\n"
     "1,1970-01-01 00:00:00.000,,/dev/ttyUSB0,1,10\n",
     {}},
};

class BaJournalDamageTest : public testing::TestWithParam<DamageCase> {};

// Every row of the table runs on the same entries, written in the schema of the row's version;
// only the command and what it should say differ.
TEST_P(BaJournalDamageTest, EachDamagedRowIsToldAndSkippedAndTheRestShown) {
    const DamageCase& row = GetParam();
    const JournalFolder folder;
    ReaderJournalFile journal(folder.File("journal.db"), row.Version);
    journal.Session(0, std::nullopt);
    journal.Batch(Utc(2024, 1, 5, 10, 0, 0), {0x10});
    // Adds to the batch written just before it, entry 1. It is the only credit in the journal,
    // hence the count 1 and the total 10 in the expected tables.
    journal.Credit(0, 1, 4, 10, 10);
    journal.Batch(Utc(2024, 1, 5, 10, 0, 1), {0x81, 0x03});
    // These bytes replace the events of entry 2 as they are, without going through the packing
    // that AddEvent() does, which is how an incomplete event gets into the row.
    journal.SetEvents({'D', 0x00, 0x00, 0x04}); // a decision without its "how"
    journal.Batch(Utc(2024, 1, 5, 10, 0, 2), {0x2F});
    journal.Remark(Utc(2024, 1, 5, 10, 0, 3), "bill", "a kind of a later program");
    journal.Close();
    // Keyed by the entry's number, which counts from 1 in the order of writing. A number in
    // Skipped that has no reason here makes at() throw, so the test cannot pass by mistake.
    const std::map<int, std::string> why = {{2, "the events of its batch are damaged"},
                                            {4, "an entry of a kind unknown here (\"bill\")"}};
    // Built in the order of Skipped, so the order of the lines is checked too. With {2, 4} it
    // holds two lines; with an empty list it stays empty and standard error must be empty.
    std::string told;
    for (const int entry : row.Skipped)
        told += "ba-journal: " + journal.Path() + ": entry " + std::to_string(entry) + ": " +
                why.at(entry) + "; skipped\n";

    const BaJournalRun run = RunBaJournal({row.Command, journal.Path()});

    EXPECT_EQ(run.Out, row.Expected);
    EXPECT_EQ(run.Err, told);
    // One skipped row is enough for exit code 1, even though the rest was shown; 0 means that
    // nothing was left out.
    EXPECT_EQ(run.ExitCode, row.Skipped.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, BaJournalDamageTest, testing::ValuesIn(DamageCases),
                         [](const auto& Info) {
                             // Gives names such as logOfVersion1 and creditsOfVersion2.
                             return std::string(Info.param.Command) + "OfVersion" +
                                    std::to_string(Info.param.Version);
                         });

// A batch of version 2 whose row holds its credits but whose events were damaged afterwards:
// credits tells and skips it, sessions goes on counting it from the row.
TEST(BaJournalDamagedCreditTest, ACreditBatchWithDamagedEventsIsSkippedByCreditsCountedBySessions) {
    const JournalFolder folder;
    ReaderJournalFile journal(folder.File("journal.db"));
    journal.Session(0, std::nullopt);
    journal.Batch(Utc(2024, 1, 5, 10, 0, 0), {0x10});
    journal.Credit(0, 1, 4, 10, 10);
    journal.Batch(Utc(2024, 1, 5, 10, 0, 1), {0x10});
    journal.Credit(0, 2, 5, 20, 30);
    // Cuts the packed events of the second batch to their first 8 bytes. It has to come after
    // Credit(), which fills the credit columns from the whole events, and it goes past
    // SetEvents(), which would work those columns out anew. So the row still says one credit of
    // 20.
    journal.Execute("UPDATE entry SET events = substr(events, 1, 8) WHERE seq = 2");
    journal.Close();

    const BaJournalRun credits = RunBaJournal({"credits", journal.Path()});
    EXPECT_EQ(credits.Out, "time,session,count,bill_type,value,total\n"
                           "2024-01-05 10:00:00.000,1,1,4,10,10\n");
    EXPECT_EQ(credits.Err, "ba-journal: " + journal.Path() +
                               ": entry 2: the events of its batch are damaged; skipped\n");
    EXPECT_EQ(credits.ExitCode, 1);
    const BaJournalRun sessions = RunBaJournal({"sessions", journal.Path()});
    // Both batches count: 1 + 1 credits and 10 + 20 = 30, though the events of the second can no
    // longer be unpacked. No row is skipped, so the exit code is 0.
    EXPECT_EQ(sessions.Out, "session,started,ended,port,credits,total\n"
                            "1,1970-01-01 00:00:00.000,,/dev/ttyUSB0,2,30\n");
    EXPECT_EQ(sessions.ExitCode, 0);
}

} // namespace
