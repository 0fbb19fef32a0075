// ba-journal on a large journal: sessions sums every session's credits from the index, and a prune
// while a console credits a bill every 100 ms delays none of its commits by a second and loses
// nothing it wrote. The journal is some 60 MB, which a machine of two cores prunes in seconds;
// BA_LARGE_JOURNAL_MB asks for another size (the README's 1 GB figures were measured so, outside
// ctest). Each prints what it measured.
#include "JournalEvents.h"
#include "JournalFolder.h"
#include "JournalSchema.h"
#include "ReaderProgram.h"
#include "SanitizedBuild.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Counted in microseconds, like the other times in these tables. The old sessions run on from here
// by 20 seconds each, so those of the default sizes all end well before the 2025-01-01 that the
// prune is given.
constexpr std::int64_t Start = 1704067200000000; // 2024-01-01 00:00 UTC
// Batches lie 1,000 microseconds apart, so a session lasts 20,000 x 1,000 = 20,000,000
// microseconds, or 20 seconds. The test of sessions expects this number again as ",20000," in each
// line, so the two change together.
constexpr std::int64_t BatchesPerSession = 20000;

std::int64_t Megabytes() {
    const char* asked = std::getenv("BA_LARGE_JOURNAL_MB");
    // A sanitized build, several times slower, prunes a third of it.
    return asked ? std::atoll(asked) : (BA_SANITIZED_BUILD ? 20 : 60);
}

// ASSERT_EQ leaves only this function, and needs it to return void: after a failed statement the
// test is marked as failed but the caller goes on.
void Execute(sqlite3* Db, const char* Sql) {
    ASSERT_EQ(sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(Db);
}

// A batch of ten codes, as the benchmarks' mix has them: two answers, a decision and a credit.
const std::vector<std::uint8_t> Bytes = {0x81, 0x02, 0x10, 0x2F, 0x80,
                                         0x81, 0x01, 0x11, 0x2F, 0x2F};
// The single credit here, of Value 5, is what the tests' expected figures rest on: another credit
// or another value changes the total of every session.
const std::vector<TBatchEvent> Events = {
    {.Kind = TBatchEvent::TKind::Decision, .Position = 0, .Code = 3},
    {.Kind = TBatchEvent::TKind::Answer, .Position = 0, .Code = 2},
    {.Kind = TBatchEvent::TKind::Credit,
     .Position = 2,
     .Code = 3,
     .Count = 1,
     .Value = 5,
     .Total = 5},
    {.Kind = TBatchEvent::TKind::Answer, .Position = 4, .Code = 2}};

// A journal's connection that writes sessions and batches with their credits counted in their rows,
// as a console.
class Writer {
public:
    explicit Writer(const std::string& Path) {
        if (sqlite3_open(Path.c_str(), &FDb) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(FDb));
        // Has to come before the INSERT is prepared, since SQLite checks the statement against the
        // tables, and credits and credit_value must be there by then.
        PrepareJournalSchema(FDb, 5000);
        sqlite3_prepare_v2(FDb,
                           "INSERT INTO entry(session, time_us, kind, went_out, bytes, events, "
                           "credits, credit_value) VALUES(?1, ?2, 'batch', 1, ?3, ?4, ?5, ?6)",
                           -1, &FInsert, nullptr);
        for (const TBatchEvent& event : Events)
            AppendBatchEvent(FPacked, event);
        // Packed and counted once, then bound to every row: Events holds one credit of 5, so each
        // batch's row says credits 1 and credit_value 5. The dereference relies on the events
        // packed just above being readable again.
        FCredits = *BatchCreditsOf(FPacked);
    }
    ~Writer() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(FInsert);
        sqlite3_close(FDb);
    }
    // A copy would finalize the same statement and close the same connection a second time.
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    sqlite3* Handle() const { return FDb; }

    // Returns the new row's id, which Batch takes as its session. Without EndedUs the end is NULL,
    // a session still running, which a prune leaves alone.
    std::int64_t Session(std::int64_t StartedUs, std::optional<std::int64_t> EndedUs) {
        const std::string sql =
            "INSERT INTO session(started_us, ended_us, port, settings, version) VALUES(" +
            std::to_string(StartedUs) + ", " + (EndedUs ? std::to_string(*EndedUs) : "NULL") +
            ", '/dev/ttyUSB0', '9600,n,8,1', '1.0')";
        Execute(FDb, sql.c_str());
        return sqlite3_last_insert_rowid(FDb);
    }

    void Batch(std::int64_t Session, std::int64_t TimeUs) {
        sqlite3_bind_int64(FInsert, 1, Session);
        sqlite3_bind_int64(FInsert, 2, TimeUs);
        // SQLITE_STATIC makes SQLite use the buffers in place, without a copy. That holds because
        // Bytes lives as long as the program and FPacked as long as the statement.
        sqlite3_bind_blob(FInsert, 3, Bytes.data(), static_cast<int>(Bytes.size()), SQLITE_STATIC);
        sqlite3_bind_blob(FInsert, 4, FPacked.data(), static_cast<int>(FPacked.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(FInsert, 5, FCredits.Count);
        sqlite3_bind_int64(FInsert, 6, FCredits.Value);
        const int result = sqlite3_step(FInsert);
        // Reset before the result is looked at, so that the statement can be bound again even
        // after a failed step.
        sqlite3_reset(FInsert);
        if (result != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(FDb));
    }

    // Gives -1 when there is no row. A NULL reads as 0, as sum() gives when no row has a value.
    std::int64_t Number(const char* Sql) const {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(FDb, Sql, -1, &statement, nullptr);
        const std::int64_t value =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* FDb = nullptr;
    TBatchCredits FCredits;
    sqlite3_stmt* FInsert = nullptr;
    std::vector<std::uint8_t> FPacked;
};

// Sessions of a year ago, ended, of 20,000 batches each, until the file holds Megabytes.
void FillOldSessions(const std::string& Path, std::int64_t Megabytes) {
    Writer journal(Path);
    // Holds for this connection only: the filling goes faster, while the console that the prune
    // test opens later commits with its own setting.
    Execute(journal.Handle(), "PRAGMA synchronous=OFF");
    std::int64_t time = Start;
    // The size is looked at only between sessions, so the file passes the size asked for by up to
    // one session. A size of 0 writes no session at all.
    while (
        journal.Number("SELECT page_count * page_size FROM pragma_page_count, pragma_page_size") <
        Megabytes * 1000000) {
        // One transaction for the whole session, so that its 20,000 rows cost one commit instead
        // of 20,000.
        Execute(journal.Handle(), "BEGIN");
        // The end equals the time of the session's last batch, since the loop below adds 1,000
        // microseconds 20,000 times. The next session starts at that same moment.
        const std::int64_t session = journal.Session(time, time + BatchesPerSession * 1000);
        for (std::int64_t i = 0; i < BatchesPerSession; ++i)
            journal.Batch(session, time += 1000);
        Execute(journal.Handle(), "COMMIT");
    }
}

std::int64_t Milliseconds(Clock::duration Duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Duration).count();
}

TEST(ReaderLargeJournalTest, SessionsSumsEverySessionsCredits) {
    const JournalFolder folder;
    const std::string path = folder.File("journal.db");
    FillOldSessions(path, Megabytes());

    const auto began = Clock::now();
    const BaJournalRun run = RunBaJournal({"sessions", path}, "UTC", std::chrono::seconds(120));
    const auto took = Clock::now() - began;

    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.ExitCode, 0);
    std::istringstream lines(run.Out);
    std::string line;
    // Takes the heading line off, so that the loop counts and checks only sessions. Each must end
    // in 20,000 credits and 20,000 x 5 = 100,000.
    std::getline(lines, line);
    int sessions = 0;
    for (; std::getline(lines, line); ++sessions)
        EXPECT_TRUE(line.ends_with(",20000,100000")) << line;
    EXPECT_GT(sessions, 1);
    std::printf("sessions of %lld MB (%d sessions): %lld ms\n", static_cast<long long>(Megabytes()),
                sessions, static_cast<long long>(Milliseconds(took)));
}

TEST(ReaderLargeJournalTest, APruneDelaysNoCommitOfAConsoleCreditingMeanwhileByASecond) {
    const JournalFolder folder;
    const std::string path = folder.File("journal.db");
    FillOldSessions(path, Megabytes());

    Writer console(path);
    // 400 days after Start is 2025-02-04, past the prune's date, and the session has no end: it
    // has to survive.
    const std::int64_t session = console.Session(Start + 400LL * 86400 * 1000000, std::nullopt);
    // The one variable both threads touch while they run. longest and credits are plain because
    // the test reads them only after join().
    std::atomic<bool> pruned = false;
    Clock::duration longest{};
    int credits = 0;
    std::thread crediting([&] {
        while (!pruned) {
            const auto began = Clock::now();
            // IMMEDIATE takes the write lock at once, so a wait for the prune falls into this
            // statement and is measured with the commit. The clock starts before it and the pause
            // below is left out.
            Execute(console.Handle(), "BEGIN IMMEDIATE");
            console.Batch(session, Start + 400LL * 86400 * 1000000 + credits);
            Execute(console.Handle(), "COMMIT");
            longest = std::max(longest, Clock::now() - began);
            ++credits;
            // A bill every 100 ms, on purpose: the pace of a busy acceptor.
            std::this_thread::sleep_until(began + std::chrono::milliseconds(100));
        }
    });
    const auto began = Clock::now();
    const BaJournalRun run =
        RunBaJournal({"prune", path, "--before", "2025-01-01"}, "UTC", std::chrono::seconds(600));
    const auto took = Clock::now() - began;
    // Set only once the program has ended, so the console has been writing for the whole of the
    // prune.
    pruned = true;
    crediting.join();

    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Out.find("bytes smaller") != std::string::npos) << run.Out;
    EXPECT_LT(Milliseconds(longest), 1000) << "a commit waited that long";
    EXPECT_GT(credits, 0);
    // Only the console's session is left, with one entry for each commit counted and one credit in
    // each: a lost or doubled write would part these numbers.
    EXPECT_EQ(console.Number("SELECT count(*) FROM session"), 1);
    EXPECT_EQ(console.Number("SELECT count(*) FROM entry"), credits);
    EXPECT_EQ(console.Number("SELECT sum(credits) FROM entry"), credits);
    RecordProperty("prune_ms", std::to_string(Milliseconds(took)));
    RecordProperty("longest_commit_ms", std::to_string(Milliseconds(longest)));
    std::printf("prune of %lld MB: %lld ms, %d credits meanwhile, longest commit %lld ms; %s",
                static_cast<long long>(Megabytes()), static_cast<long long>(Milliseconds(took)),
                credits, static_cast<long long>(Milliseconds(longest)), run.Out.c_str());
}

} // namespace
