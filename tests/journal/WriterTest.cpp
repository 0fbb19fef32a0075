// What a session leaves in the file: one row of `entry` per entry with the columns of its kind, a
// `credit` row beside each credit, answers that name the batch they answer, and the session's own
// row, which gets its end only when the journal is destroyed.
#include "WriterRig.h"

#include "JournalSchema.h"

#include <gtest/gtest.h>

namespace {

using TKind = TJournalEntry::TKind;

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

struct Written {
    TJournalEntry Given;
    // kind, time_us, code, cause, went_out, batch, position, hex(bytes), text
    Row Expected;
};

// In a new file the entries' seq count from 1, so the batches below are seq 1 and 12.
const std::vector<Written> Session = {
    {BatchEntry(1000, {0x80, 0x81, 0x22}),
     {"batch", "1000", "NULL", "NULL", "NULL", "NULL", "NULL", "808122", "NULL"}},
    {SentEntry(1001, 0x02, "answer", true, 0),
     {"sent", "1001", "2", "answer", "1", "1", "0", "NULL", "NULL"}},
    {SentEntry(1002, 0x0F, "answer", false, -1),
     {"sent", "1002", "15", "answer", "0", "1", "-1", "NULL", "NULL"}},
    {SentEntry(1003, 0x5E, "reset", true, -2),
     {"sent", "1003", "94", "reset", "1", "NULL", "NULL", "NULL", "NULL"}},
    {Entry(TKind::Expired, 1004, -1, "", ""),
     {"expired", "1004", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}},
    {Entry(TKind::Decision, 1005, 3, "operator accepted", ""),
     {"decision", "1005", "3", "operator accepted", "NULL", "NULL", "NULL", "NULL", "NULL"}},
    {Entry(TKind::Action, 1006, -1, "Readme", "Bill values\r\nsee README\r\n"),
     {"action", "1006", "NULL", "Readme", "NULL", "NULL", "NULL", "NULL",
      "Bill values\r\nsee README\r\n"}},
    {Entry(TKind::Action, 1007, -1, "Clear Memo", ""),
     {"action", "1007", "NULL", "Clear Memo", "NULL", "NULL", "NULL", "NULL", "NULL"}},
    {Entry(TKind::Link, 1008, -1, "lost", ""),
     {"link", "1008", "NULL", "lost", "NULL", "NULL", "NULL", "NULL", "NULL"}},
    {Entry(TKind::Message, 1009, -1, "", "Caption \"x\" is no number, bill refused"),
     {"message", "1009", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL",
      "Caption \"x\" is no number, bill refused"}},
    {CreditEntry(1010, 4, 3, 20, 170),
     {"credit", "1010", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}},
    {BatchEntry(1011, {0x10}),
     {"batch", "1011", "NULL", "NULL", "NULL", "NULL", "NULL", "10", "NULL"}},
    {SentEntry(1012, 0x02, "answer", true, 0),
     {"sent", "1012", "2", "answer", "1", "12", "0", "NULL", "NULL"}},
    {CreditEntry(1013, 5, 0, 0, 170),
     {"credit", "1013", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}},
};

class JournalWriterTest : public ::testing::Test {
protected:
    WriterFolder Folder;
    const std::string Path = Folder.File("journal.db");
};

TEST_F(JournalWriterTest, EveryEntryIsARowWithTheColumnsOfItsKind) {
    TJournal Journal(Path, TestSession, NoFailureExpected());
    for (const Written& W : Session)
        Journal.Add(W.Given);
    Journal.Flush();

    const std::vector<Row> Rows =
        ReadRows(Path, "SELECT kind, time_us, code, cause, went_out, batch, position, iif(bytes IS "
                       "NULL, NULL, hex(bytes)), text "
                       "FROM entry ORDER BY seq");
    ASSERT_EQ(Rows.size(), Session.size());
    for (std::size_t i = 0; i < Rows.size(); ++i)
        EXPECT_EQ(Rows[i], Session[i].Expected) << "entry " << i + 1;
    EXPECT_EQ(ReadRows(Path, "SELECT entry, count, bill_type, value, total FROM credit "
                             "ORDER BY entry"),
              (std::vector<Row>{{"11", "4", "3", "20", "170"}, {"14", "5", "0", "0", "170"}}));
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry WHERE session <> "
                               "(SELECT id FROM session)"),
              0);
}

TEST_F(JournalWriterTest, AnEmptyBatchIsAnEmptyBlobAndAnAnswerBeforeAnyBatchNamesNone) {
    TJournal Journal(Path, TestSession, NoFailureExpected());
    Journal.Add(SentEntry(1, 0x02, "answer", true, 0));
    Journal.Add(BatchEntry(2, {}));
    Journal.Flush();
    EXPECT_EQ(ReadRows(Path, "SELECT kind, batch, position, typeof(bytes), length(bytes) FROM "
                             "entry ORDER BY seq"),
              (std::vector<Row>{{"sent", "NULL", "0", "null", "NULL"},
                                {"batch", "NULL", "NULL", "blob", "0"}}));
}

TEST_F(JournalWriterTest, TheSessionRowHoldsItsStartAndGetsItsEndWhenTheJournalGoes) {
    const TJournalSession Session{"/dev/serial/by-id/usb-a,b", "19200,e,7,2", "2.1 \"beta\""};
    const std::int64_t Before = JournalNowUs();
    auto Journal = std::make_unique<TJournal>(Path, Session, NoFailureExpected());
    const std::int64_t After = JournalNowUs();
    Journal->Flush();

    const char* const Query = "SELECT port, settings, version, ended_us FROM session";
    EXPECT_EQ(ReadRows(Path, Query),
              (std::vector<Row>{{Session.Port, Session.Settings, Session.Version, "NULL"}}));
    const std::int64_t Started = ReadNumber(Path, "SELECT started_us FROM session");
    EXPECT_GE(Started, Before);
    EXPECT_LE(Started, After);

    Journal.reset();
    const std::int64_t Ended = ReadNumber(Path, "SELECT ended_us FROM session");
    EXPECT_GE(Ended, After);
    EXPECT_LE(Ended, JournalNowUs());
}

TEST_F(JournalWriterTest, ANewFileIsAJournalInWalMode) {
    TJournal(Path, TestSession, NoFailureExpected()).Flush();
    EXPECT_EQ(ReadNumber(Path, "PRAGMA application_id"), JournalApplicationId);
    EXPECT_EQ(ReadNumber(Path, "PRAGMA user_version"), JournalSchemaVersion);
    EXPECT_EQ(ReadRows(Path, "PRAGMA journal_mode"), (std::vector<Row>{{"wal"}}));
}

TEST_F(JournalWriterTest, ALaterSessionAppendsToTheFileAndItsAnswersNameItsOwnBatches) {
    for (std::int64_t Time : {100, 200}) {
        TJournal Journal(Path, TestSession, NoFailureExpected());
        Journal.Add(BatchEntry(Time, {0x80}));
        Journal.Add(SentEntry(Time + 1, 0x02, "answer", true, 0));
    }
    EXPECT_EQ(ReadRows(Path, "SELECT session, seq, kind, batch FROM entry ORDER BY seq"),
              (std::vector<Row>{{"1", "1", "batch", "NULL"},
                                {"1", "2", "sent", "1"},
                                {"2", "3", "batch", "NULL"},
                                {"2", "4", "sent", "3"}}));
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM session WHERE ended_us IS NOT NULL"), 2);
}

} // namespace
