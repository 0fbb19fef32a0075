// Many entries and many writers: two consoles on one file take turns, each in a session of its
// own with the credits its batches hold; a flood added faster than it is written reaches the
// file whole and in order; and sixteen consoles in processes of their own, a batch a millisecond
// and a credit a second each, get every credit on disk within 100 ms of its Add and every session
// ended.
#include "ChildProcess.h"
#include "WriterCreditWatch.h"
#include "WriterRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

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

// The consoles' count and how long they run: 16 for 10 s unless BA_JOURNAL_SHARING_WRITERS and
// BA_JOURNAL_SHARING_SECONDS say otherwise (tests/journal/sharing-run.sh runs a minute).
int FromEnvironment(const char* Name, int Otherwise) {
    const char* Value = std::getenv(Name);
    return Value ? std::atoi(Value) : Otherwise;
}

// A folder of the test's own in memory (/dev/shm), where a sync costs nothing: what the case
// measures is how the consoles take their turns at the file, not the machine's disk, whose syncs
// other programs share and which stalls one for 100 ms at times while they write. With
// BA_JOURNAL_SHARING_ON_DISK=1 it is under the temporary folder instead.
class SharingFolder {
public:
    SharingFolder() {
        const bool InMemory =
            !std::getenv("BA_JOURNAL_SHARING_ON_DISK") && std::filesystem::is_directory("/dev/shm");
        std::string Pattern = ((InMemory ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path()) /
                               "ba-journal-sharing-XXXXXX")
                                  .string();
        if (!mkdtemp(Pattern.data()))
            throw std::runtime_error("no folder " + Pattern);
        FPath = Pattern;
    }
    ~SharingFolder() {
        std::error_code Ignored;
        std::filesystem::remove_all(FPath, Ignored);
    }
    SharingFolder(const SharingFolder&) = delete;
    SharingFolder& operator=(const SharingFolder&) = delete;

    std::string File(const std::string& Name) const { return (FPath / Name).string(); }

private:
    std::filesystem::path FPath;
};

// Consoles that run side by side on one journal.
class Consoles {
public:
    Consoles(const std::string& Path, int Count, int Seconds) {
        for (int i = 0; i < Count; ++i)
            FRunning.push_back(std::make_unique<ChildProcess>(
                BA_WRITER_SHARE_CHILD,
                std::vector<std::string>{Path, Port(i), std::to_string(Seconds)},
                ChildProcess::Options{}));
    }
    static std::string Port(int Index) { return "/dev/ttyS" + std::to_string(Index); }

    // Whether every console has ended; the ones that have are reaped.
    bool Ended() {
        bool All = true;
        for (const auto& Console : FRunning)
            All = Console->Wait(0ms).has_value() && All;
        return All;
    }
    // The credits each said it added, by port.
    std::map<std::string, std::string> Credits() {
        std::map<std::string, std::string> Added;
        for (std::size_t i = 0; i < FRunning.size(); ++i) {
            EXPECT_EQ(FRunning[i]->Wait(0ms), 0) << Port(static_cast<int>(i));
            const std::string& Said = FRunning[i]->Output();
            const std::string Prefix = "credits ";
            Added[Port(static_cast<int>(i))] =
                Said.rfind(Prefix, 0) == 0
                    ? Said.substr(Prefix.size(), Said.find('\n') - Prefix.size())
                    : Said;
        }
        return Added;
    }

private:
    std::vector<std::unique_ptr<ChildProcess>> FRunning;
};

TEST_F(JournalSharingTest, SixteenConsolesOnOneFileGetEveryCreditOnDiskWithin100ms) {
    // A sanitized build, several times slower, runs half the consoles for half the time, so that
    // its suite stays within what two cores do in CI.
    const int Writers = FromEnvironment("BA_JOURNAL_SHARING_WRITERS", BA_SANITIZED_BUILD ? 8 : 16);
    const int Seconds = FromEnvironment("BA_JOURNAL_SHARING_SECONDS", BA_SANITIZED_BUILD ? 5 : 10);
    const SharingFolder Place;
    const std::string Shared = Place.File("journal.db");
    CreditWatch Watch(Shared);
    Consoles Running(Shared, Writers, Seconds);
    // The bound the case measures is 100 ms, and a commit of another process gives no signal to
    // wait on: the watch looks every millisecond until every console has ended.
    const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds) + 60s;
    while (!Running.Ended() && std::chrono::steady_clock::now() < GiveUp) {
        Watch.Look();
        std::this_thread::sleep_for(1ms);
    }
    Watch.Look();

    const std::map<std::string, std::string> Added = Running.Credits();
    std::map<std::string, std::string> Recorded;
    for (const Row& R : ReadRows(Shared, "SELECT s.port, count(*) FROM entry e JOIN session s ON "
                                         "s.id = e.session WHERE e.bytes = x'10' GROUP BY s.port"))
        Recorded[R[0]] = R[1];
    EXPECT_EQ(Recorded, Added);
    EXPECT_EQ(ReadNumber(Shared, "SELECT count(*) FROM session WHERE ended_us IS NULL"), 0);
    EXPECT_EQ(ReadNumber(Shared, "SELECT count(DISTINCT port) FROM session"), Writers);
    EXPECT_EQ(Watch.Late(), 0) << "worst " << Watch.Worst().count() << " us";
    std::cout << Writers << " consoles for " << Seconds << " s: " << Watch.Seen()
              << " credits seen committed, " << Watch.Late() << " later than "
              << CreditWatch::LateBound.count() << " ms, the latest after "
              << Watch.Worst().count() / 1000.0 << " ms\n";
}

} // namespace
