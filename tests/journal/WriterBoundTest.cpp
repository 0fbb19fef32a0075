// A journal that cannot write keeps what it is given up to its memory bound; past it the oldest
// entries that hold no credit are dropped, the drop told at once, and a gap entry in the file
// says how many and of what once it writes again. Credits are kept.
#include "WriterNotices.h"
#include "WriterRig.h"

#include "JournalQueue.h"

#include <gtest/gtest.h>

namespace {

using TKind = TJournalNotice::TKind;

TEST(JournalBoundTest, PastTheBoundTheOldestEntriesWithoutACreditGoAndAGapCountsThem) {
    constexpr std::size_t Size = 4096;
    // Half as much again as the bound holds, a credit every hundred batches.
    constexpr int Batches = static_cast<int>(TJournalQueue::MemoryBound / Size * 3 / 2);
    constexpr int Credits = Batches / 100;
    JournalFolder Folder;
    const std::string Path = MadeJournal(Folder);
    Notices Told;
    {
        std::shared_ptr<void> Held = HoldExclusive(Path);
        TJournal Journal(Path, TestSession, Told.Callback());
        for (int i = 0; i < Batches; ++i) {
            Journal.Add(BatchEntry(i, std::vector<std::uint8_t>(Size, 0x80)));
            if (i % 100 == 99)
                Journal.Add(CreditBatch(i, {0x10}, CreditEvent(0, 2, i / 100 + 1, 10, 10)));
        }
        const std::optional<TJournalNotice> Dropped = Told.WaitFor(TKind::Dropped, NoticeBound);
        ASSERT_TRUE(Dropped);
        EXPECT_GT(Dropped->Dropped, 0u);
        EXPECT_EQ(Dropped->Credits, 0u);
        ASSERT_TRUE(Told.WaitFor(TKind::Failing, NoticeBound));
        Held.reset();
        ASSERT_TRUE(Told.WaitFor(TKind::Recovered, NoticeBound));
        Journal.Flush();
    }
    const std::int64_t Kept =
        ReadNumber(Path, "SELECT count(*) FROM entry WHERE kind = 'batch' AND bytes <> x'10'");
    const std::int64_t Lost = Batches - Kept;
    EXPECT_GT(Lost, 0);
    // What was kept fits the bound, and is the newest: the batches from the first kept on.
    EXPECT_LE(Kept * static_cast<std::int64_t>(Size),
              static_cast<std::int64_t>(TJournalQueue::MemoryBound));
    EXPECT_EQ(ReadRows(Path, "SELECT min(time_us), max(time_us) FROM entry WHERE kind = 'batch' "
                             "AND bytes <> x'10'"),
              (std::vector<Row>{{std::to_string(Lost), std::to_string(Batches - 1)}}));
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry WHERE bytes = x'10'"), Credits);
    EXPECT_EQ(ReadRows(Path, "SELECT cause, code, text, time_us FROM entry WHERE kind = 'gap'"),
              (std::vector<Row>{{"dropped", std::to_string(Lost),
                                 std::to_string(Lost) + " entries dropped past the memory bound: " +
                                     std::to_string(Lost) + " batches, 0 other entries, 0 credits",
                                 "0"}}));
    // The gap comes first in the session, before what was kept.
    EXPECT_EQ(ReadRows(Path, "SELECT kind FROM entry ORDER BY seq LIMIT 1"),
              (std::vector<Row>{{"gap"}}));
    const std::vector<TKind> Kinds = Told.Kinds();
    for (TKind Kind : {TKind::Dropped, TKind::Failing, TKind::Recovered})
        EXPECT_EQ(std::count(Kinds.begin(), Kinds.end(), Kind), 1)
            << ::testing::PrintToString(Kind);
    EXPECT_EQ(Kinds.size(), 3u);
}

} // namespace
