// Many entries and many writers: two consoles on one file take turns, each in a session of its
// own, and a flood added faster than it is written reaches the file whole and in order.
#include "WriterRig.h"

#include <gtest/gtest.h>

namespace {

class JournalSharingTest : public ::testing::Test {
protected:
    WriterFolder Folder;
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
                First.Add(CreditEntry(2 * i, i, 2, 10, 10 * i));
                Second.Add(CreditEntry(2 * i + 1, i, 3, 20, 20 * i));
            }
        }
        First.Flush();
        Second.Flush();
    }
    // Per session: its port, its end, its entries (times of one parity, in the order added) and
    // its credits.
    EXPECT_EQ(ReadRows(Path, "SELECT s.port, s.ended_us IS NOT NULL, count(*), "
                             "sum(e.time_us % 2), min(e.time_us), max(e.time_us), "
                             "(SELECT sum(value) FROM credit JOIN entry c ON c.seq = credit.entry "
                             "WHERE c.session = s.id) "
                             "FROM session s JOIN entry e ON e.session = s.id "
                             "GROUP BY s.id ORDER BY s.port"),
              (std::vector<Row>{{"/dev/ttyUSB0", "1", "303", "0", "0", "598", "30"},
                                {"/dev/ttyUSB1", "1", "303", "303", "1", "599", "60"}}));
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry a JOIN entry b ON b.session = "
                               "a.session AND b.seq > a.seq WHERE b.time_us < a.time_us"),
              0);
}

TEST_F(JournalSharingTest, AFloodReachesTheFileWholeAndInOrder) {
    constexpr int Batches = 50000;
    {
        TJournal Journal(Path, TestSession, NoFailureExpected());
        for (int i = 0; i < Batches; ++i) {
            Journal.Add(BatchEntry(2 * i, {0x80, static_cast<std::uint8_t>(i)}));
            Journal.Add(SentEntry(2 * i + 1, 0x02, "answer", true, 0));
        }
    }
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry"), 2 * Batches);
    // Every entry's seq follows its time, and every answer names the batch just before it.
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry WHERE time_us <> seq - 1"), 0);
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry WHERE kind = 'sent' AND "
                               "(batch IS NULL OR batch <> seq - 1)"),
              0);
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry WHERE kind = 'batch' AND "
                               "hex(bytes) <> printf('80%02X', (time_us / 2) % 256)"),
              0);
}

} // namespace
