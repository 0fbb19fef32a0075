// Many entries and many writers: two consoles on one file take turns, each in a session of its
// own with the credits its batches hold, and a flood added faster than it is written reaches the
// file whole and in order.
#include "WriterRig.h"

#include <gtest/gtest.h>

namespace {

class JournalSharingTest : public ::testing::Test {
protected:
    JournalFolder Folder;
    const std::string Path = Folder.File("journal.db");
};

TEST_F(JournalSharingTest, TwoJournalsOnOneFileEachWriteASessionOfTheirOwn) {
    constexpr int Each = 300;
    {
        TJournal First(Path, TestSession, NoFailureExpected());
        TJournal Second(Path, {"/dev/ttyUSB1", "9600,n,8,1", "1.0"}, NoFailureExpected());
        for (int i = 0; i < Each; ++i) {
            First.Add(BatchEntry(2 * i, {0x80}));
            Second.Add(BatchEntry(2 * i + 1, {0x81, 0x22}));
            if (i % 100 == 99) {
                First.Add(CreditBatch(2 * i, {0x10}, CreditEvent(0, 2, i, 10, 10 * i)));
                Second.Add(CreditBatch(2 * i + 1, {0x10}, CreditEvent(0, 3, i, 20, 20 * i)));
            }
        }
        First.Flush();
        Second.Flush();
    }
    // Per session: its port, its end, its entries (times of one parity, in the order added) and
    // the credits its batches hold.
    EXPECT_EQ(ReadRows(Path, "SELECT s.port, s.ended_us IS NOT NULL, count(*), "
                             "sum(e.time_us % 2), min(e.time_us), max(e.time_us) "
                             "FROM session s JOIN entry e ON e.session = s.id "
                             "GROUP BY s.id ORDER BY s.port"),
              (std::vector<Row>{{"/dev/ttyUSB0", "1", "303", "0", "0", "598"},
                                {"/dev/ttyUSB1", "1", "303", "303", "1", "599"}}));
    const auto EventsOf = [](const std::string& Port) {
        return "SELECT e.events FROM entry e JOIN session s ON s.id = e.session WHERE s.port = '" +
               Port + "' ORDER BY e.seq";
    };
    EXPECT_EQ(CreditsIn(Path, EventsOf("/dev/ttyUSB0")),
              (std::vector<Row>{{"0", "2", "99", "10", "990"},
                                {"0", "2", "199", "10", "1990"},
                                {"0", "2", "299", "10", "2990"}}));
    EXPECT_EQ(CreditsIn(Path, EventsOf("/dev/ttyUSB1")),
              (std::vector<Row>{{"0", "3", "99", "20", "1980"},
                                {"0", "3", "199", "20", "3980"},
                                {"0", "3", "299", "20", "5980"}}));
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry a JOIN entry b ON b.session = "
                               "a.session AND b.seq > a.seq WHERE b.time_us < a.time_us"),
              0);
}

TEST_F(JournalSharingTest, AFloodReachesTheFileWholeAndInOrder) {
    constexpr int Batches = 100000;
    {
        TJournal Journal(Path, TestSession, NoFailureExpected());
        for (int i = 0; i < Batches; ++i) {
            const auto Low = static_cast<std::uint8_t>(i);
            Journal.Add(
                AnsweredBatch(BatchEntry(i, {0x80, Low}, Packed({AnswerEvent(1, Low)})), true));
        }
    }
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry"), Batches);
    // Every entry's seq follows its time, and every batch holds its own bytes and events.
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry WHERE time_us <> seq - 1"), 0);
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry WHERE went_out IS NOT 1 OR "
                               "hex(bytes) <> printf('80%02X', time_us % 256) OR "
                               "hex(events) <> printf('410100%02X', time_us % 256)"),
              0);
}

} // namespace
