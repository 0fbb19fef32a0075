// What a session leaves in the file: one row of `entry` per entry with the columns of its kind,
// a batch's row holding what its handling did exactly as it was packed, and the session's own
// row, which gets its end only when the journal is destroyed; at the end the database file alone
// holds it all, its log copied in.
#include "WriterRig.h"

#include "JournalSchema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

using TKind = TJournalEntry::TKind;
using THow = TBatchEvent::THow;

// An entry that is neither a batch nor a sent byte; the fields not named here keep their defaults.
// A Code of -1 stands for no code and is expected back as NULL.
TJournalEntry Entry(TKind Kind, std::int64_t TimeUs, int Code, std::string Cause,
                    std::string Text) {
    TJournalEntry Made;
    Made.Kind = Kind;
    Made.TimeUs = TimeUs;
    Made.Code = Code;
    Made.Cause = std::move(Cause);
    Made.Text = std::move(Text);
    return Made;
}

// As SQLite's hex() shows it.
std::string Hex(const std::vector<std::uint8_t>& Bytes) {
    std::string Text;
    for (std::uint8_t Byte : Bytes) {
        // Two digits and the terminating zero.
        char Digits[3];
        std::snprintf(Digits, sizeof Digits, "%02X", Byte);
        Text += Digits;
    }
    return Text;
}

// An escrow report answered at once, the bill accepted, and the credit of the stack that follows;
// the report held over from the batch before (-1) is answered too.
const std::vector<std::uint8_t> EscrowEvents =
    Packed({AnswerEvent(-1, 0x02), DecisionEvent(1, 3, THow::Accepted), AnswerEvent(1, 0x02),
            CreditEvent(2, 3, 4, 20, 170)});
// A bill refused and its report answered: events without a credit, so CreditsIn must pass over
// them.
const std::vector<std::uint8_t> RefusedEvents =
    Packed({DecisionEvent(0, 7, THow::Refused), AnswerEvent(0, 0x0F)});
// A credit whose bill type and value are both 0; it must still come back as a credit, with its
// count of 5 and total of 170.
const std::vector<std::uint8_t> UnreportedCredit = Packed({CreditEvent(0, 0, 5, 0, 170)});

// An entry as given to the journal beside the row it must become.
struct Written {
    TJournalEntry Given;
    // kind, time_us, code, cause, went_out, hex(bytes), hex(events), text
    Row Expected;
};

// Compared with the table by position, so the order here is the order of Add. Codes are given in
// hex and read back in decimal: 0x5E becomes "94", 0x0F becomes "15". A batch has went_out 1 or 0
// once it is marked as answered, and NULL without that. The packed events above must stay above,
// as objects in one file are initialized from top to bottom.
const std::vector<Written> Session = {
    {AnsweredBatch(BatchEntry(1000, {0x81, 0x22, 0x10}, EscrowEvents, true), true),
     {"batch", "1000", "NULL", "NULL", "1", "812210", Hex(EscrowEvents), "NULL"}},
    {AnsweredBatch(BatchEntry(1001, {0x80, 0x28}, RefusedEvents), false),
     {"batch", "1001", "NULL", "NULL", "0", "8028", Hex(RefusedEvents), "NULL"}},
    {BatchEntry(1002, {0x80}), {"batch", "1002", "NULL", "NULL", "NULL", "80", "", "NULL"}},
    {SentEntry(1003, 0x5E, "reset", true),
     {"sent", "1003", "94", "reset", "1", "NULL", "NULL", "NULL"}},
    {SentEntry(1004, 0x0F, "reject", false),
     {"sent", "1004", "15", "reject", "0", "NULL", "NULL", "NULL"}},
    {Entry(TKind::Expired, 1005, -1, "", ""),
     {"expired", "1005", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}},
    {Entry(TKind::Decision, 1006, 3, "operator accepted", ""),
     {"decision", "1006", "3", "operator accepted", "NULL", "NULL", "NULL", "NULL"}},
    {Entry(TKind::Action, 1007, -1, "Readme", "Bill values\r\nsee README\r\n"),
     {"action", "1007", "NULL", "Readme", "NULL", "NULL", "NULL", "Bill values\r\nsee README\r\n"}},
    {Entry(TKind::Action, 1008, -1, "Clear Memo", ""),
     {"action", "1008", "NULL", "Clear Memo", "NULL", "NULL", "NULL", "NULL"}},
    {Entry(TKind::Link, 1009, -1, "lost", ""),
     {"link", "1009", "NULL", "lost", "NULL", "NULL", "NULL", "NULL"}},
    {Entry(TKind::Message, 1010, -1, "", "Caption \"x\" is no number, bill refused"),
     {"message", "1010", "NULL", "NULL", "NULL", "NULL", "NULL",
      "Caption \"x\" is no number, bill refused"}},
    {BatchEntry(1011, {0x10}, UnreportedCredit, true),
     {"batch", "1011", "NULL", "NULL", "NULL", "10", Hex(UnreportedCredit), "NULL"}},
};

// Built anew for each test, so no test sees another's journal.
class JournalWriterTest : public ::testing::Test {
protected:
    // Declared before Path, whose initializer uses it.
    JournalFolder Folder;
    const std::string Path = Folder.File("journal.db");
};

TEST_F(JournalWriterTest, EveryEntryIsARowWithTheColumnsOfItsKind) {
    TJournal Journal(Path, TestSession, NoFailureExpected());
    for (const Written& W : Session)
        Journal.Add(W.Given);
    // The journal is still open while the rows are read, so the entries must have been committed
    // by the time Flush returns.
    Journal.Flush();

    // SQLite's hex() gives the same empty text for NULL and for a blob of no bytes; the iif keeps
    // the two apart.
    const std::vector<Row> Rows =
        ReadRows(Path, "SELECT kind, time_us, code, cause, went_out, iif(bytes IS NULL, NULL, "
                       "hex(bytes)), iif(events IS NULL, NULL, hex(events)), text "
                       "FROM entry ORDER BY seq");
    // An ASSERT, as the loop below would otherwise index past the end of Session when there are
    // too many rows.
    ASSERT_EQ(Rows.size(), Session.size());
    for (std::size_t i = 0; i < Rows.size(); ++i)
        EXPECT_EQ(Rows[i], Session[i].Expected) << "entry " << i + 1;
    // Of the four batches two hold a credit, the first and the last. The one without events is
    // selected too and must unpack to an empty list, or CreditsIn fails the test.
    EXPECT_EQ(CreditsIn(Path, "SELECT events FROM entry WHERE kind = 'batch' ORDER BY seq"),
              (std::vector<Row>{{"2", "3", "4", "20", "170"}, {"0", "0", "5", "0", "170"}}));
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry WHERE session <> "
                               "(SELECT id FROM session)"),
              0);
}

TEST_F(JournalWriterTest, AnEmptyBatchHoldsEmptyBlobsAndASentByteNone) {
    TJournal Journal(Path, TestSession, NoFailureExpected());
    Journal.Add(SentEntry(1, 0x0C, "toggle", true));
    Journal.Add(BatchEntry(2, {}));
    Journal.Flush();
    // typeof() tells a missing blob from an empty one: for the sent byte both type and length are
    // null, while the empty batch has blobs of length 0.
    EXPECT_EQ(ReadRows(Path, "SELECT kind, typeof(bytes), length(bytes), typeof(events), "
                             "length(events), typeof(went_out) FROM entry ORDER BY seq"),
              (std::vector<Row>{{"sent", "null", "NULL", "null", "NULL", "integer"},
                                {"batch", "blob", "0", "blob", "0", "null"}}));
}

TEST_F(JournalWriterTest, TheSessionRowHoldsItsStartAndGetsItsEndWhenTheJournalGoes) {
    // The comma and the quotes must come back unchanged.
    const TJournalSession Session{"/dev/serial/by-id/usb-a,b", "19200,e,7,2", "2.1 \"beta\""};
    const std::int64_t Before = JournalNowUs();
    auto Journal = std::make_unique<TJournal>(Path, Session, NoFailureExpected());
    // Taken before the Flush, so the check on Started below also shows that the start is the
    // moment of construction and not that of the write.
    const std::int64_t After = JournalNowUs();
    Journal->Flush();

    const char* const Query = "SELECT port, settings, version, ended_us FROM session";
    // ended_us is still NULL after a Flush: writing everything out does not end the session.
    EXPECT_EQ(ReadRows(Path, Query),
              (std::vector<Row>{{Session.Port, Session.Settings, Session.Version, "NULL"}}));
    const std::int64_t Started = ReadNumber(Path, "SELECT started_us FROM session");
    EXPECT_GE(Started, Before);
    EXPECT_LE(Started, After);

    // The end is read straight afterwards, so the destructor must not return before it is written.
    Journal.reset();
    const std::int64_t Ended = ReadNumber(Path, "SELECT ended_us FROM session");
    EXPECT_GE(Ended, After);
    EXPECT_LE(Ended, JournalNowUs());
}

TEST_F(JournalWriterTest, AtItsEndTheDatabaseFileAloneHoldsTheSessionWhileAnotherConsoleKeepsIt) {
    auto Journal = std::make_unique<TJournal>(Path, TestSession, NoFailureExpected());
    Journal->Flush();
    // Another connection that has read the file keeps its log open, as another console would: the
    // journal's own close is then no checkpoint.
    sqlite3* Other = nullptr;
    // In WAL mode the last connection to close copies the log into the database by itself. This
    // one stays open to the end of the test, so the journal has to do the copying.
    ASSERT_EQ(sqlite3_open_v2(Path.c_str(), &Other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> Kept(Other, &sqlite3_close_v2);
    // Opening alone does not touch the file, as SQLite puts that off until the first statement;
    // this read is what joins the connection to the log.
    ASSERT_EQ(sqlite3_exec(Other, "SELECT count(*) FROM session", nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const Written& W : Session)
        Journal->Add(W.Given);
    Journal.reset();

    // The database file is copied without the log beside it, and under a new name no log is found
    // for it. What a query finds in the copy was therefore in the main file.
    const std::string Copy = Folder.File("copy.db");
    std::filesystem::copy_file(Path, Copy);
    EXPECT_EQ(ReadNumber(Copy, "SELECT count(*) FROM entry"),
              static_cast<std::int64_t>(Session.size()));
    // The session's end must have been copied in as well, so it has to be written before the log
    // is.
    EXPECT_EQ(ReadNumber(Copy, "SELECT count(*) FROM session WHERE ended_us IS NOT NULL"), 1);
}

TEST_F(JournalWriterTest, ANewFileIsAJournalInWalMode) {
    // Made and destroyed in one statement; the checks below see what stays in the file.
    TJournal(Path, TestSession, NoFailureExpected()).Flush();
    EXPECT_EQ(ReadNumber(Path, "PRAGMA application_id"), JournalApplicationId);
    EXPECT_EQ(ReadNumber(Path, "PRAGMA user_version"), JournalNewestVersion);
    // WAL mode is kept in the file itself, so a connection that never asked for it reports it.
    EXPECT_EQ(ReadRows(Path, "PRAGMA journal_mode"), (std::vector<Row>{{"wal"}}));
}

TEST_F(JournalWriterTest, ALaterSessionAppendsToTheFileAndItsBatchesHoldTheirOwnEvents) {
    // Each pass destroys its journal, so the second opens a file that already holds a session.
    // There is no Flush: the destructor must write what was added.
    for (std::uint8_t Answer : {0x02, 0x0F}) {
        TJournal Journal(Path, TestSession, NoFailureExpected());
        Journal.Add(
            AnsweredBatch(BatchEntry(Answer, {0x80}, Packed({AnswerEvent(0, Answer)})), true));
        Journal.Add(SentEntry(Answer + 1, 0x5E, "reset", true));
    }
    // seq runs on across sessions, 1 and 2 in the first, 3 and 4 in the second. The last byte of
    // each batch's events is the answer of its own pass, 02 and then 0F, so neither batch has
    // taken the other's events.
    EXPECT_EQ(ReadRows(Path,
                       "SELECT session, seq, kind, iif(events IS NULL, NULL, hex(events)) FROM "
                       "entry ORDER BY seq"),
              (std::vector<Row>{{"1", "1", "batch", "41000002"},
                                {"1", "2", "sent", "NULL"},
                                {"2", "3", "batch", "4100000F"},
                                {"2", "4", "sent", "NULL"}}));
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM session WHERE ended_us IS NOT NULL"), 2);
}

} // namespace
