// What the operator reads of each of the journal writer's notices, in the box and on standard
// error: the path, the reason, and where the entries stand.
#include "JournalNoticeText.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using TKind = TJournalNotice::TKind;

// Pairs a notice with the exact texts expected for it, so a new case is one more row in the table
// and needs no new test body.
struct NoticeRow {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* Name;
    TJournalNotice Notice;
    // Filled by position in the rows: the message, the further text, then the line for standard
    // error.
    TJournalNoticeText Told;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the row would
// appear as a dump of its bytes. It has to stay in the namespace of NoticeRow to be found.
std::ostream& operator<<(std::ostream& Out, const NoticeRow& R) {
    return Out << R.Name;
}

// Counts of 1 and of other numbers both occur, since the wording follows them: Kept = 1 gives "1
// entry", 3 gives "3 entries", and FailingAtStart, which leaves Kept out, expects "0 entries".
// Dropped is worded by kind: 12 reads "12 entries dropped past the memory bound" under
// TKind::Dropped, while 4 reads "4 entries not written" under TKind::Abandoned. The designated
// initializers must keep the order in which TJournalNotice declares its members.
const NoticeRow Rows[] = {
    {"Failing",
     {.Kind = TKind::Failing, .Path = "/j/a.db", .Reason = "database or disk is full", .Kept = 3},
     {"The journal /j/a.db cannot be written: database or disk is full",
      "The console goes on; what it records is kept in memory (3 entries so far) and will be "
      "written as soon as the file can be written again; you will be told then.",
      "/j/a.db: database or disk is full; 3 entries kept, to be written once it can be"}},
    {"FailingAtStart",
     {.Kind = TKind::Failing, .Path = "/j", .Reason = "unable to open database file"},
     {"The journal /j cannot be written: unable to open database file",
      "The console goes on; what it records is kept in memory (0 entries so far) and will be "
      "written as soon as the file can be written again; you will be told then.",
      "/j: unable to open database file; 0 entries kept, to be written once it can be"}},
    {"Recovered",
     {.Kind = TKind::Recovered, .Path = "/j/a.db", .Reason = "", .Kept = 1},
     {"The journal /j/a.db is written again; 1 entry kept meanwhile.",
      "What was kept while the file could not be written is in it now.",
      "/j/a.db: written again; 1 entry kept meanwhile"}},
    {"Dropped",
     {.Kind = TKind::Dropped,
      .Path = "/j/a.db",
      .Reason = "",
      .Kept = 0,
      .Dropped = 12,
      .Credits = 1},
     {"The journal /j/a.db has lost entries: 12 entries dropped past the memory bound, 1 credit "
      "among them.",
      "The file could not be written for too long to keep everything. A gap entry in the "
      "journal records what was dropped; the entries kept now will be written as soon as the "
      "file can be written again.",
      "/j/a.db: 12 entries dropped past the memory bound, 1 credit among them"}},
    {"Reopened",
     {.Kind = TKind::Reopened,
      .Path = "/j/a.db",
      .Reason = "the journal file was deleted while open"},
     {"The journal /j/a.db was begun anew: the journal file was deleted while open",
      "The entries from now on are written to the new file at that path; a gap entry in it "
      "records the break.",
      "/j/a.db: begun anew: the journal file was deleted while open"}},
    {"Abandoned",
     {.Kind = TKind::Abandoned,
      .Path = "/j/a.db",
      .Reason = "database is locked",
      .Dropped = 4,
      .Credits = 1},
     {"The journal /j/a.db could not be written before the console ended: database is locked; 4 "
      "entries not written, 1 credit among them, nor the session's end.",
      "The credits not written are in no record but this message.",
      "/j/a.db: ended unwritten: database is locked; 4 entries not written, 1 credit among them, "
      "nor the session's end"}},
};

class JournalNoticeTextTest : public testing::TestWithParam<NoticeRow> {};

TEST_P(JournalNoticeTextTest, TellsThePathTheReasonAndTheEntries) {
    const TJournalNoticeText told = TextOf(GetParam().Notice);
    // The comparisons are exact, down to spaces and full stops, and none ends the test, so one run
    // reports each text that differs.
    EXPECT_EQ(told.Message, GetParam().Told.Message);
    EXPECT_EQ(told.Further, GetParam().Told.Further);
    EXPECT_EQ(told.ErrorLine, GetParam().Told.ErrorLine);
}

// Makes one test per row, such as
// Notices/JournalNoticeTextTest.TellsThePathTheReasonAndTheEntries/Recovered, which lets a single
// kind be run by filter.
INSTANTIATE_TEST_SUITE_P(Notices, JournalNoticeTextTest, testing::ValuesIn(Rows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
