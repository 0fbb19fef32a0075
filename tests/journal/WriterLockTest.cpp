// Another connection holding the journal's write lock (a console's long transaction, ba-journal at
// work) delays the writing and loses nothing: entries are kept and written once it is let go,
// the wait told once it lasts, and the recovery told too. At the journal's end the lock is waited
// for within a bound: let go in time, everything and the session's end are written; held on, the
// end gives up and tells what was not written.
#include "WriterNotices.h"
#include "WriterRig.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

using TKind = TJournalNotice::TKind;
using TClock = std::chrono::steady_clock;

TJournalEntry Credit(int Count) {
    return CreditBatch(Count, {0x10}, CreditEvent(0, 2, Count, 10, 10 * Count));
}

// The credits the file holds, by their count, in their order.
std::vector<Row> CreditCounts(const std::string& Path) {
    std::vector<Row> Counts;
    for (const Row& Credit :
         CreditsIn(Path, "SELECT events FROM entry WHERE bytes = x'10' ORDER BY seq"))
        Counts.push_back({Credit[2]});
    return Counts;
}

std::vector<Row> CountsUpTo(int Last) {
    std::vector<Row> Counts;
    for (int i = 1; i <= Last; ++i)
        Counts.push_back({std::to_string(i)});
    return Counts;
}

class JournalLockTest : public ::testing::Test {
protected:
    JournalFolder Folder;
    const std::string Path = MadeJournal(Folder);
    Notices Told;
};

TEST_F(JournalLockTest, ALockOfFiveSecondsLosesNothingAndIsToldOnceAndSoIsTheRecovery) {
    TJournal Journal(Path, TestSession, Told.Callback());
    Journal.Flush();
    int Credits = 0;
    {
        const std::shared_ptr<void> Held = HoldExclusive(Path);
        // A bill credited and a status batch every 100 ms for the five seconds the lock is held:
        // the device's pace and the lock's length, on purpose.
        for (const auto Until = TClock::now() + 5s; TClock::now() < Until;) {
            Journal.Add(Credit(++Credits));
            Journal.Add(BatchEntry(Credits, {0x80}));
            std::this_thread::sleep_for(100ms);
        }
        const std::optional<TJournalNotice> Failing = Told.WaitFor(TKind::Failing, NoticeBound);
        ASSERT_TRUE(Failing);
        EXPECT_NE(Failing->Reason.find("locked"), std::string::npos) << Failing->Reason;
        EXPECT_GT(Failing->Kept, 0u);
    }
    const std::optional<TJournalNotice> Recovered = Told.WaitFor(TKind::Recovered, NoticeBound);
    ASSERT_TRUE(Recovered);
    EXPECT_EQ(Recovered->Kept, 2u * Credits);
    Journal.Flush();
    EXPECT_EQ(CreditCounts(Path), CountsUpTo(Credits));
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry"), 2 * Credits);
    EXPECT_EQ(Told.Kinds(), (std::vector<TKind>{TKind::Failing, TKind::Recovered}));
}

TEST_F(JournalLockTest, ALockLetGoWhileTheJournalEndsLeavesEverythingAndTheSessionsEndWritten) {
    auto Journal = std::make_unique<TJournal>(Path, TestSession, Told.Callback());
    Journal->Flush();
    std::shared_ptr<void> Held = HoldExclusive(Path);
    for (int i = 1; i <= 10; ++i)
        Journal->Add(Credit(i));
    std::thread Ending([&] { Journal.reset(); });
    const bool Failing = Told.WaitFor(TKind::Failing, NoticeBound).has_value();
    Held.reset();
    Ending.join();
    ASSERT_TRUE(Failing);
    EXPECT_EQ(CreditCounts(Path), CountsUpTo(10));
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM session WHERE ended_us IS NULL"), 0);
    EXPECT_EQ(Told.Kinds(), (std::vector<TKind>{TKind::Failing, TKind::Recovered}));
}

TEST_F(JournalLockTest, ALockHeldThroughTheEndIsGivenUpOnWithinItsBoundTellingWhatWasNotWritten) {
    auto Journal = std::make_unique<TJournal>(Path, TestSession, Told.Callback());
    Journal->Flush();
    const std::shared_ptr<void> Held = HoldExclusive(Path);
    for (int i = 1; i <= 10; ++i) {
        Journal->Add(BatchEntry(i, {0x80}));
        if (i % 5 == 0)
            Journal->Add(Credit(i));
    }
    const auto Ending = TClock::now();
    Journal.reset();
    // Two seconds of trying again, and one wait for the lock begun just before they ran out.
    EXPECT_LT(TClock::now() - Ending, 2s + 1s);
    EXPECT_EQ(Told.Kinds(), (std::vector<TKind>{TKind::Failing, TKind::Abandoned}));
    const TJournalNotice Abandoned = Told.Taken().back();
    EXPECT_EQ(Abandoned.Path, Path);
    EXPECT_EQ(Abandoned.Dropped, 12u);
    EXPECT_EQ(Abandoned.Credits, 2u);
    EXPECT_NE(Abandoned.Reason.find("locked"), std::string::npos) << Abandoned.Reason;
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM entry"), 0);
    EXPECT_EQ(ReadNumber(Path, "SELECT count(*) FROM session WHERE ended_us IS NULL"), 1);
}

} // namespace
