// The journal's versions: the version-1 file that the writer of before left (fixtures/), read as
// it is and taken to version 2 with each batch's credits counted and summed in its row; a new file
// made
// at the newest version at once; files that are not this program's to write refused and left
// byte for byte as they were; consoles preparing one file at once doing each step once.
#include "Journal.h"
#include "JournalEvents.h"
#include "JournalFolder.h"
#include "JournalSchema.h"
#include "ReaderJournalFile.h"
#include "ReaderProgram.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace {

// The tests only ever read this file or copy it. Whatever prepares or appends works on a copy, or
// the next run would start from a changed fixture.
const std::string FixtureV1 = BA_JOURNAL_FIXTURES "/journal-v1.db";

// What ba-journal shows of the fixture, in UTC.
const char* const FixtureSessions =
    "session,started,ended,port,credits,total\n"
    "1,2027-01-03 13:31:35.773,2027-01-03 13:31:35.776,/dev/ttyUSB0,3,20\n"
    "2,2027-01-03 13:31:35.777,,/dev/ttyUSB1,2,3\n"
    "3,2027-01-03 13:31:35.779,2027-01-03 13:31:35.779,COM3,2,20\n"
    "4,2027-01-03 13:31:35.780,2027-01-03 13:31:35.781,/dev/ttyUSB0,0,0\n";
// count and total run on within a session and start again with the next: session 1 goes 10, 15,
// 20, session 2 goes 1, 3. The last credit has the value 0 and still counts, which is why session
// 3 shows 2 credits and a total of 20.
const char* const FixtureCredits = "time,session,count,bill_type,value,total\n"
                                   "2025-01-04 14:13:24.000,1,1,4,10,10\n"
                                   "2025-01-04 14:13:25.000,1,2,3,5,15\n"
                                   "2025-01-04 14:13:26.000,1,3,3,5,20\n"
                                   "2025-01-05 14:13:22.000,2,1,1,1,1\n"
                                   "2025-01-05 14:13:24.000,2,2,2,2,3\n"
                                   "2025-01-06 14:13:21.000,3,1,5,20,20\n"
                                   "2025-01-06 14:13:24.000,3,1,0,0,20\n";
const char* const FixtureLog = "2025-01-04 14:13:21.000  Receive [0x80]\n"
                               "2025-01-04 14:13:21.000  Send      [0x02]\n"
                               "2025-01-04 14:13:21.000  Receive [0x8F]\n"
                               "2025-01-04 14:13:21.000  Send      [0x02]\n"
                               "2025-01-04 14:13:22.000  Receive [0x81][0x03]\n"
                               "2025-01-04 14:13:23.000  Send      [0x02]\n"
                               "2025-01-04 14:13:24.000  Receive [0x10]\n"
                               "2025-01-04 14:13:25.000  Receive [0x81][0x02]\n"
                               "2025-01-04 14:13:25.000  Send      [0x02]\n"
                               "2025-01-04 14:13:25.000  Receive [0x10]\n"
                               "2025-01-04 14:13:26.000  Receive [0x10]\n"
                               "2025-01-04 14:13:28.000  Receive [0x81]\n"
                               "2025-01-04 14:13:29.000  Bill acceptor console\n"
                               "2025-01-04 14:13:29.000  second line\n"
                               "2025-01-04 14:13:32.000  Send      [0x30]\n"
                               "2025-01-04 14:13:33.000  Receive [0x81][0x05]\n"
                               "2025-01-04 14:13:33.000  Send      [0x0F]\n"
                               "2025-01-04 14:13:34.000  Receive [0x11]\n"
                               "2025-01-04 14:13:34.000  Receive [0x2F]\n"
                               "2025-01-05 14:13:21.000  Receive [0x80]\n"
                               "2025-01-05 14:13:21.000  Send      [0x02]\n"
                               "2025-01-05 14:13:22.000  Receive [0x81][0x00]\n"
                               "2025-01-05 14:13:22.000  Send      [0x02]\n"
                               "2025-01-05 14:13:22.000  Receive [0x10]\n"
                               "2025-01-05 14:13:23.000  Receive [0x81][0x01]\n"
                               "2025-01-05 14:13:23.000  Send      [0x02]\n"
                               "2025-01-05 14:13:24.000  Receive [0x10]\n"
                               "2025-01-06 14:13:21.000  Receive [0x81][0x04]\n"
                               "2025-01-06 14:13:21.000  Send      [0x02]\n"
                               "2025-01-06 14:13:21.000  Receive [0x10]\n"
                               "2025-01-06 14:13:22.000  Receive [0x81][0x0F]\n"
                               "2025-01-06 14:13:22.000  Send      [0x0F]\n"
                               "2025-01-06 14:13:24.000  Receive [0x10]\n";

// The fixture's batches that hold credits, as version 2 keeps them: seq, session, credits,
// credit_value.
using CreditRow = std::vector<std::int64_t>;
// They add up to what FixtureSessions shows: 10 + 5 + 5 = 20 for session 1, 1 + 2 = 3 for session
// 2, 20 + 0 = 20 for session 3. Entry 25 holds a credit worth nothing, so its row says 1 and 0,
// not NULL.
const std::vector<CreditRow> FixtureCreditRows = {{6, 1, 1, 10}, {7, 1, 1, 5},  {8, 1, 1, 5},
                                                  {19, 2, 1, 1}, {21, 2, 1, 2}, {22, 3, 1, 20},
                                                  {25, 3, 1, 0}};

// A connection of the test's own to a journal's file.
class Connection {
public:
    // Only opens the file and prepares nothing, so that a test decides when PrepareJournalSchema
    // runs. A path without a file is accepted too, and SQLite makes the file, which the tests of
    // new journals rely on.
    explicit Connection(const std::string& Path) {
        if (sqlite3_open(Path.c_str(), &FDb) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(FDb));
    }
    ~Connection() { sqlite3_close(FDb); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Handle() const { return FDb; }

    // Every row of Sql, each column as a number.
    std::vector<std::vector<std::int64_t>> Rows(const std::string& Sql) const {
        // A NULL column reads as 0, so a query that must tell the two apart has to do so in its
        // WHERE. SQL that cannot be prepared fails the test and gives no rows.
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(FDb, Sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(FDb);
        std::vector<std::vector<std::int64_t>> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                rows.back().push_back(sqlite3_column_int64(statement, c));
        }
        sqlite3_finalize(statement);
        return rows;
    }
    std::int64_t Number(const std::string& Sql) const {
        const auto rows = Rows(Sql);
        // No row gives -1, which none of the numbers expected here is.
        return rows.empty() ? -1 : rows[0][0];
    }
    // The first column of the first row, or an empty string without a row. The text is copied
    // before the statement is finalized, since SQLite's pointer ends with it.
    std::string Text(const std::string& Sql) const {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(FDb, Sql.c_str(), -1, &statement, nullptr);
        std::string text;
        if (sqlite3_step(statement) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* FDb = nullptr;
};

// The batches whose packed events hold credits, with how many and the sum of their values.
std::vector<CreditRow> CreditsInEvents(const Connection& Db) {
    // Counts the credits anew from the events themselves, without a look at the credits and
    // credit_value columns, so that it can serve as a check on what PrepareJournalSchema put
    // there.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(Db.Handle(),
                       "SELECT seq, session, events FROM entry WHERE kind = 'batch' ORDER BY seq",
                       -1, &statement, nullptr);
    std::vector<CreditRow> credits;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The bytes belong to SQLite only until the next step, hence the copy into packed. A batch
        // without events has 0 bytes and gives an empty vector.
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 2));
        const std::vector<std::uint8_t> packed(bytes, bytes + sqlite3_column_bytes(statement, 2));
        const std::optional<std::vector<TBatchEvent>> events = UnpackBatchEvents(packed);
        // Events that cannot be unpacked fail the test but do not stop it: the loop below then
        // runs over an empty list and the batch counts as one without credits.
        EXPECT_TRUE(events) << "entry " << sqlite3_column_int64(statement, 0);
        CreditRow row = {sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1), 0,
                         0};
        for (const TBatchEvent& event : events ? *events : std::vector<TBatchEvent>())
            if (event.Kind == TBatchEvent::TKind::Credit) {
                ++row[2];
                row[3] += event.Value;
            }
        // Batches without credits are left out, as CreditRowsSql leaves out rows whose two columns
        // are NULL; otherwise the two lists could not be compared.
        if (row[2] > 0)
            credits.push_back(row);
    }
    sqlite3_finalize(statement);
    return credits;
}

// OR, so that a row with only one of its columns filled is listed as well. Its NULL then reads as
// 0: entry 19 without its sum would come out as 2, 1, 0 after its seq instead of 2, 1, 1, and the
// comparison fails.
const char* const CreditRowsSql = "SELECT seq, session, credits, credit_value FROM entry "
                                  "WHERE credits IS NOT NULL OR credit_value IS NOT NULL "
                                  "ORDER BY seq";

class ReaderSchemaTest : public testing::Test {
protected:
    // Can be called once in a test: copy_file throws when journal.db is already in the folder.
    std::string CopyOfTheFixture() const {
        const std::string path = Folder.File("journal.db");
        std::filesystem::copy_file(FixtureV1, path);
        return path;
    }

    // The same three texts are expected of the file at version 1 and after it was taken to version
    // 2, so the step between them may not change anything a reader sees.
    void ExpectReadAsTheFixture(const std::string& Path) const {
        EXPECT_EQ(RunBaJournal({"sessions", Path}).Out, FixtureSessions);
        EXPECT_EQ(RunBaJournal({"credits", Path}).Out, FixtureCredits);
        EXPECT_EQ(RunBaJournal({"log", Path}).Out, FixtureLog);
    }

    JournalFolder Folder;
};

TEST_F(ReaderSchemaTest, TheFileOfVersion1IsReadAsItWasWrittenAndLeftAsItWas) {
    const std::string path = CopyOfTheFixture();

    ExpectReadAsTheFixture(path);
    const BaJournalRun session = RunBaJournal({"credits", path, "--session", "2"});
    EXPECT_EQ(session.Out, "time,session,count,bill_type,value,total\n"
                           "2025-01-05 14:13:22.000,2,1,1,1,1\n"
                           "2025-01-05 14:13:24.000,2,2,2,2,3\n");
    EXPECT_EQ(session.ExitCode, 0);
    // Compared inside EXPECT_TRUE so that a failure does not print two database files. It comes
    // after every command above has run, so that a change by one of them shows.
    EXPECT_TRUE(FileContent(path) == FileContent(FixtureV1)) << "reading changed the file";
}

TEST_F(ReaderSchemaTest, PreparingTheFileOfVersion1TakesItTo2WithEachBatchsCreditsInItsRow) {
    const std::string path = CopyOfTheFixture();
    {
        // The block closes this connection before ba-journal reads the file and the console below
        // opens it.
        const Connection db(path);
        PrepareJournalSchema(db.Handle(), 1000);

        EXPECT_EQ(db.Number("PRAGMA user_version"), 2);
        EXPECT_EQ(db.Rows(CreditRowsSql), FixtureCreditRows);
        // The line above compares with rows written down by hand, this one with the events still
        // in the file: together they show that the columns are right and that the events behind
        // them still say the same.
        EXPECT_EQ(db.Rows(CreditRowsSql), CreditsInEvents(db));
        EXPECT_EQ(db.Text("SELECT journal_mode FROM pragma_journal_mode"), "wal");
        // SQLite keeps this setting for each connection and not in the file, so it has to be asked
        // on the very connection that was prepared.
        EXPECT_EQ(db.Number("PRAGMA synchronous"), 2) << "not FULL";
        EXPECT_EQ(db.Number("SELECT count(*) FROM sqlite_schema WHERE name = 'entry_credits'"), 1);
    }
    ExpectReadAsTheFixture(path);

    // A console of the new version appends to it: a session and a credit counted in its batch.
    ReaderJournalFile console(path);
    // The fixture holds sessions 1 to 4, so this one becomes 5 and, without an end, shows an empty
    // field between its start and COM4.
    console.Session(Utc(2025, 2, 1, 8, 0, 0), std::nullopt, "COM4");
    console.Batch(Utc(2025, 2, 1, 9, 0, 0), {0x10});
    // The 0x10 at position 0 credits the session's first bill, of type 2 and value 5, which makes
    // the total 5: the line expected below ends in 5,1,2,5,5, the first 5 being the session.
    console.Credit(0, 1, 2, 5, 5);
    console.Close();
    EXPECT_EQ(RunBaJournal({"credits", path}).Out,
              std::string(FixtureCredits) + "2025-02-01 09:00:00.000,5,1,2,5,5\n");
    EXPECT_TRUE(
        RunBaJournal({"sessions", path}).Out.ends_with("\n5,2025-02-01 08:00:00.000,,COM4,1,5\n"));
}

// The console's own writer on the version-1 file: it takes the file up and appends a session of
// its own, with its end, after the four that were there.
TEST_F(ReaderSchemaTest, TheConsolesWriterAppendsToTheFileOfVersion1) {
    const std::string path = CopyOfTheFixture();
    {
        // The callback turns any notice from the journal into a failure with its path and reason.
        // The block matters as well: the session gets its end when the journal goes out of scope,
        // and the checks below look for that end.
        TJournal journal(path, {"COM4", "9600,n,8,1", "2.0"}, [](const TJournalNotice& Notice) {
            ADD_FAILURE() << Notice.Path << ": " << Notice.Reason;
        });
        TJournalEntry credit;
        credit.TimeUs = Utc(2025, 2, 1, 9, 0, 0);
        credit.Bytes = {0x10};
        AppendBatchEvent(credit.Events, {.Kind = TBatchEvent::TKind::Credit,
                                         .Position = 0,
                                         .Code = 2,
                                         .Count = 1,
                                         .Value = 5,
                                         .Total = 5});
        // Set by hand next to the credit event packed above, so that the entry's flag and its
        // events agree.
        credit.HoldsCredit = true;
        journal.Add(credit);
    }
    EXPECT_EQ(RunBaJournal({"credits", path}).Out,
              std::string(FixtureCredits) + "2025-02-01 09:00:00.000,5,1,2,5,5\n");
    const std::string sessions = RunBaJournal({"sessions", path}).Out;
    EXPECT_TRUE(sessions.starts_with(FixtureSessions)) << sessions;
    // What is left after the four old lines is the new session alone. Its start and end come from
    // the clock of the run, so only its number, its port and its sums are compared.
    const std::string added = sessions.substr(std::string(FixtureSessions).size());
    EXPECT_TRUE(added.starts_with("5,") && added.ends_with(",COM4,1,5\n")) << added;
    // A session without an end would read "5,", its start and then ",,COM4", so two commas in a
    // row give a missing end away.
    EXPECT_EQ(added.find(",,"), std::string::npos) << "the session has its end: " << added;
    EXPECT_EQ(RunBaJournal({"log", path, "--session", "5"}).Out,
              "2025-02-01 09:00:00.000  Receive [0x10]\n");
}

TEST_F(ReaderSchemaTest, ConsolesPreparingOneFileAtOnceTakeEachStepOnce) {
    // Both ways to version 2 are raced: from the fixture's version 1, and from no file at all,
    // where the connections also compete to make it.
    for (const bool fresh : {false, true}) {
        const JournalFolder folder;
        const std::string path = folder.File("journal.db");
        if (!fresh)
            std::filesystem::copy_file(FixtureV1, path);
        std::vector<std::thread> consoles;
        // Sized before the first thread starts and never resized, since each thread keeps a
        // reference to its own element. As no two share one, they need no lock.
        std::vector<std::string> failures(6);
        for (std::string& failure : failures)
            consoles.emplace_back([&] {
                // An exception that left the thread's function would end the whole test program,
                // so its text is carried out to be compared after join().
                try {
                    const Connection db(path);
                    PrepareJournalSchema(db.Handle(), 5000);
                } catch (const std::exception& Error) {
                    failure = Error.what();
                }
            });
        for (std::thread& console : consoles)
            console.join();

        EXPECT_EQ(failures, std::vector<std::string>(6)) << (fresh ? "new file" : "version 1");
        const Connection db(path);
        EXPECT_EQ(db.Number("PRAGMA user_version"), 2);
        // However the six interleave, the rows must be those a single preparation gives; a new
        // file has no batches and so no credits to list.
        EXPECT_EQ(db.Rows(CreditRowsSql), fresh ? std::vector<CreditRow>() : FixtureCreditRows);
    }
}

TEST_F(ReaderSchemaTest, ANewFileIsMadeAtTheNewestVersionWithIncrementalVacuum) {
    const std::string path = Folder.File("journal.db");
    const Connection db(path);

    PrepareJournalSchema(db.Handle(), 1000);

    EXPECT_EQ(db.Number("PRAGMA application_id"), JournalApplicationId);
    EXPECT_EQ(db.Number("PRAGMA user_version"), JournalNewestVersion);
    // SQLite accepts this mode freely only while a file has no tables; later it takes a VACUUM.
    // PrepareJournalSchema therefore has to set it before it creates session and entry, and a
    // change of that order shows here.
    EXPECT_EQ(db.Number("PRAGMA auto_vacuum"), 2) << "not INCREMENTAL";
    EXPECT_EQ(db.Text("SELECT journal_mode FROM pragma_journal_mode"), "wal");
    EXPECT_EQ(db.Number("SELECT count(*) FROM sqlite_schema WHERE type = 'table'"), 2);
    EXPECT_EQ(db.Number("SELECT count(*) FROM pragma_table_info('entry') "
                        "WHERE name IN ('credits', 'credit_value')"),
              2);
    EXPECT_EQ(db.Number("SELECT count(*) FROM sqlite_schema WHERE name = 'entry_credits'"), 1);
    // A second call on a journal already at the newest version has to pass without an exception
    // and leave the version alone, as happens whenever a console opens an existing file.
    PrepareJournalSchema(db.Handle(), 1000);
    EXPECT_EQ(db.Number("PRAGMA user_version"), JournalNewestVersion) << "prepared twice";
}

struct RefusalCase {
    const char* Name;
    const char* Sql; // made of a new journal
    const char* Reason;

    // GoogleTest finds this by the type of its argument and names the case in its messages;
    // without it the struct would be printed as raw bytes.
    friend void PrintTo(const RefusalCase& Row, std::ostream* Out) { *Out << Row.Name; }
};

// Each case changes one number in an otherwise complete journal, so that this number alone decides
// the refusal. 3 is one above the version that preparing gives. Name becomes part of the test's
// name, where GoogleTest takes only letters, digits and underscores.
const RefusalCase RefusalCases[] = {
    {"ANewerVersion", "PRAGMA user_version=3",
     "a journal of a newer version (3) than this program writes"},
    {"AnotherProgramsDatabase", "PRAGMA application_id=7", "file is not a journal"},
    {"AJournalWithoutVersion", "PRAGMA user_version=0", "file is not a journal"},
};

class ReaderSchemaRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(ReaderSchemaRefusalTest, IsToldAndTheFileLeftByteForByteAsItWas) {
    const JournalFolder folder;
    const std::string path = folder.File("journal.db");
    {
        // The block ends the journal's connection before the file's bytes are taken, so that the
        // changed number is in the file itself and not in a -wal beside it.
        ReaderJournalFile journal(path);
        journal.Session(0, 1);
        journal.Execute(GetParam().Sql);
    }
    const std::string before = FileContent(path);
    {
        // Closed before the comparison below, so that anything written through this connection has
        // reached the file and would be seen.
        const Connection db(path);
        try {
            PrepareJournalSchema(db.Handle(), 1000);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here, and GoogleTest reports it as a failure.
            ADD_FAILURE() << "prepared";
        } catch (const EJournalRefused& Refusal) {
            EXPECT_STREQ(Refusal.what(), GetParam().Reason);
        }
    }
    EXPECT_TRUE(FileContent(path) == before) << "the file changed";
    // SQLite removes its side files when the last connection closes. One left here would mean that
    // the refusal kept something open, such as a statement not finalized, and so the connection
    // could not close.
    for (const char* side : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(path + side)) << side;
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderSchemaRefusalTest, testing::ValuesIn(RefusalCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
