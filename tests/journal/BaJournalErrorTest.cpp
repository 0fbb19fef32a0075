// ba-journal's refusals: a file that is missing or no journal, a command, an argument, an option
// or a date it cannot take. Each is one line on standard error, exit code 2 and no output.
#include "JournalFolder.h"
#include "JournalSchema.h"
#include "ReaderJournalFile.h"
#include "ReaderProgram.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

namespace {

// What lies at the path when ba-journal runs. Journal is a sound file, for rows whose command line
// is at fault, so that the refusal can only come from the arguments.
enum class FileKind { Journal, Missing, Text, ForeignDatabase, NewerJournal, Folder };

// An SQLite file of another program's.
void WriteDatabase(const std::string& Path, const char* Sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates the file if it is missing. A fatal assertion needs a function that
    // returns void, as this one does.
    ASSERT_EQ(sqlite3_open(Path.c_str(), &db), SQLITE_OK);
    // Not fatal, so that the database is closed even when the statement fails.
    EXPECT_EQ(sqlite3_exec(db, Sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Makes the file of Kind in Folder; its path.
std::string Make(FileKind Kind, const JournalFolder& Folder) {
    // The path is returned for Missing too, since the command line and the expected message both
    // need it.
    const std::string path = Folder.File("journal.db");
    switch (Kind) {
    case FileKind::Journal:
        // The temporary ends with this statement, before the program is run on the file.
        ReaderJournalFile(path).Session(0, std::nullopt);
        break;
    case FileKind::Missing:
        break;
    case FileKind::Text:
        // The stream is flushed and closed at the end of the statement, so the text is on disk
        // when the program opens it.
        std::ofstream(path) << "Port=/dev/ttyUSB0\nMode=9600,n,8,1\n";
        break;
    case FileKind::ForeignDatabase:
        // A sound SQLite file, unlike Text: SQLite accepts it, and the refusal must come from the
        // check for a journal.
        WriteDatabase(path, "CREATE TABLE notes(text); INSERT INTO notes VALUES ('bill 4');");
        break;
    case FileKind::NewerJournal:
        // One version above the current schema. The NewerJournal row spells the result out as 2,
        // so raising JournalSchemaVersion means changing that text as well.
        ReaderJournalFile(path).Execute(
            "PRAGMA user_version=" + std::to_string(JournalSchemaVersion + 1) + ";");
        break;
    case FileKind::Folder:
        std::filesystem::create_directory(path);
        break;
    }
    return path;
}

// Replaces each mark and goes on searching behind the inserted path. With the path "/t/j" a mark
// at 0 is replaced and the search resumes at 4, so a path that itself contained "{path}" would not
// be expanded again or loop forever.
std::string WithPath(std::string Text, const std::string& Path) {
    const std::string mark = "{path}";
    for (std::size_t at = Text.find(mark); at != std::string::npos;
         at = Text.find(mark, at + Path.size()))
        Text.replace(at, mark.size(), Path);
    return Text;
}

// Expected leaves out the leading "ba-journal: ", which the test adds, but includes the final
// newline, because standard error is compared whole.
struct ErrorCase {
    const char* Name;
    FileKind File;
    std::vector<std::string> Arguments; // {path} stands for the file's path
    const char* Expected;               // on standard error, {path} as above

    // Names the row in a failure's report.
    friend void PrintTo(const ErrorCase& Row, std::ostream* Out) { *Out << Row.Name; }
};

// Refusals of the command line end with the hint at --help; those about the file start with its
// path and have no hint. Among the dates, February30th and Hour24 have the right form but do not
// exist, while DigitsLeftOut and HourWithoutMinutes fail on the form.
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
     "{path}: a journal of a newer version (2) than this program reads\n"},
    {"Folder", FileKind::Folder, {"log", "{path}"}, "{path}: Is a directory\n"},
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
    const JournalFolder folder;
    // The file must be ready before the arguments are built, as they carry its path.
    const std::string path = Make(row.File, folder);
    std::vector<std::string> arguments;
    for (const std::string& argument : row.Arguments)
        arguments.push_back(WithPath(argument, path));

    const BaJournalRun run = RunBaJournal(arguments);

    // Comparing the whole text also proves that nothing else, such as a second message, was
    // printed.
    EXPECT_EQ(run.Err, "ba-journal: " + WithPath(row.Expected, path));
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.ExitCode, 2);
    // A plain SQLite open would create the missing file, so the message alone does not show that
    // the disk was left untouched. This covers prune as well as log.
    if (row.File == FileKind::Missing) {
        EXPECT_FALSE(std::filesystem::exists(path)) << "reading made the file";
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, BaJournalErrorTest, testing::ValuesIn(ErrorCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(BaJournalHelpTest, PrintsTheUsageWithExitCode0) {
    // The first element names its type so that the type of the list can be deduced; the second can
    // then be a bare list. It puts --help last, after a command and a path to a file that this
    // test does not make: help is still printed, with no complaint about the file.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"log", "journal.db", "--help"}}) {
        const BaJournalRun run = RunBaJournal(arguments);
        // Only the start is fixed, so the rest of the usage text can change freely.
        EXPECT_TRUE(run.Out.starts_with("usage: ba-journal COMMAND PATH")) << run.Out;
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.ExitCode, 0);
    }
}

// What was read before a damaged batch is written; the damage ends the output with one line.
TEST(BaJournalDamageTest, ABatchWhoseEventsCannotBeUnpackedEndsTheOutput) {
    const JournalFolder folder;
    ReaderJournalFile journal(folder.File("journal.db"));
    journal.Session(0, std::nullopt);
    journal.Batch(Utc(2024, 1, 5, 10, 0, 0), {0x10});
    journal.Batch(Utc(2024, 1, 5, 10, 0, 1), {0x81, 0x03});
    // Replaces the events of the batch just added, the second one, which is why the expected
    // message names entry 2. Moving this call would damage another entry.
    journal.SetEvents({'D', 0x00, 0x00, 0x04}); // a decision without its "how"
    // A sound batch behind the damaged one. It must not show up in the output: reading stops at
    // the damage and does not skip over it.
    journal.Batch(Utc(2024, 1, 5, 10, 0, 2), {0x2F});
    journal.Close();
    // Both commands must report the same line, so it is built once.
    const std::string damage =
        "ba-journal: " + journal.Path() + ": entry 2: the events of its batch are damaged\n";

    // The first batch is printed although the run fails with exit code 2, so the exit code alone
    // does not mean that the output is empty.
    const BaJournalRun log = RunBaJournal({"log", journal.Path()});
    EXPECT_EQ(log.Out, "2024-01-05 10:00:00.000  Receive [0x10]\n");
    EXPECT_EQ(log.Err, damage);
    EXPECT_EQ(log.ExitCode, 2);
    const BaJournalRun credits = RunBaJournal({"credits", journal.Path()});
    // The header is written before the damage is met. Entry 1 received a 0x10 but yields no credit
    // row here, so the header stands alone.
    EXPECT_EQ(credits.Out, "time,session,count,bill_type,value,total\n");
    EXPECT_EQ(credits.Err, damage);
    EXPECT_EQ(credits.ExitCode, 2);
}

} // namespace
