// Many consoles on one journal, as a shop with an acceptor per till keeps it: each console
// credits a bill a second while some are killed at random moments. Every credit whose 0x10 a
// console had read 100 ms before its kill is in the journal, every credit of a console that was
// closed is there, and every closed console's session has its end.
//
// BA_SHARED_JOURNAL_SECONDS makes the run longer (the suite's run is short, so that it fits two
// cores), BA_SHARED_JOURNAL_SEED repeats a run's kills.
#include "JournalOnDisk.h"
#include "JournalSuite.h"
#include "RunningConsole.h"
#include "SanitizedBuild.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// A sanitized build, several times slower, runs half the consoles and holds the commits to a
// second: its run looks for races and memory faults, and stays within what two cores do in CI.
constexpr int Consoles = BA_SANITIZED_BUILD ? 8 : 16;
constexpr int Killed = BA_SANITIZED_BUILD ? 2 : 4;
// A credit is on disk this soon after the console read its 0x10.
constexpr auto CreditOnDisk = BA_SANITIZED_BUILD ? 1000ms : 100ms;

int EnvironmentNumber(const char* Name, int Otherwise) {
    const char* value = std::getenv(Name);
    return value ? std::atoi(value) : Otherwise;
}

// One console and the bills its acceptor credited: when the console had read each 0x10.
struct Till {
    std::unique_ptr<RunningConsole> Console;
    std::vector<TClock::time_point> CreditsRead;
    std::optional<TClock::time_point> KilledAt;
    bool Reported = false; // a bill waits in escrow
};

// The credits the journal holds, and whether the session ended, per port.
struct SessionRecord {
    std::int64_t Credits = 0;
    bool Ended = false;
};

std::map<std::string, SessionRecord> SessionsByPort(const std::filesystem::path& Journal) {
    std::map<std::string, SessionRecord> sessions;
    TJournalReader(Journal.string()).Sessions([&](const TJournalSessionSummary& Session) {
        sessions[Session.Port] = {Session.Credits, Session.EndedUs.has_value()};
    });
    return sessions;
}

class SharedJournalTest : public JournalSuite<> {};

} // namespace

TEST_F(SharedJournalTest, EveryCreditOfManyConsolesIsKeptThroughKills) {
    const int seconds = EnvironmentNumber("BA_SHARED_JOURNAL_SECONDS", BA_SANITIZED_BUILD ? 8 : 12);
    const auto seed = static_cast<unsigned>(
        EnvironmentNumber("BA_SHARED_JOURNAL_SEED", static_cast<int>(std::random_device{}())));
    SCOPED_TRACE("BA_SHARED_JOURNAL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    std::vector<Till> tills(Consoles);
    for (Till& till : tills)
        till.Console = std::make_unique<RunningConsole>(*Display, KeepingTheJournal());
    // Each tick credits a bill at the next till, so that each gets one a second; the kills fall on
    // ticks drawn at random.
    const int ticks = seconds * Consoles;
    const auto tick = std::chrono::duration_cast<TClock::duration>(1s) / Consoles;
    std::set<int> killTicks;
    while (static_cast<int>(killTicks.size()) < Killed)
        killTicks.insert(std::uniform_int_distribution<int>(Consoles, ticks - 1)(random));

    auto next = TClock::now();
    for (int t = 0; t < ticks; ++t) {
        next += tick;
        std::this_thread::sleep_until(next); // the acceptors' pace, on purpose
        if (killTicks.count(t)) {
            std::vector<Till*> alive;
            for (Till& till : tills)
                if (!till.KilledAt)
                    alive.push_back(&till);
            Till& victim =
                *alive[std::uniform_int_distribution<std::size_t>(0, alive.size() - 1)(random)];
            victim.KilledAt = TClock::now();
            ::kill(victim.Console->Pid(), SIGKILL);
            ASSERT_EQ(victim.Console->Ended(), 128 + SIGKILL);
        }
        // A till's bill goes into escrow, and half a second later the acceptor stacks it: two
        // batches, as a real acceptor's report and credit come.
        Till& reporting = tills[static_cast<std::size_t>(t % Consoles)];
        Till& stacking = tills[static_cast<std::size_t>((t + Consoles / 2) % Consoles)];
        if (!reporting.KilledAt && t + Consoles / 2 < ticks) {
            reporting.Console->Device().Write({0x81, 0x40});
            ASSERT_TRUE(reporting.Console->Device().WaitUntilRead(10s));
            reporting.Reported = true;
        }
        if (!stacking.KilledAt && stacking.Reported) {
            stacking.Console->Device().Write({0x10});
            ASSERT_TRUE(stacking.Console->Device().WaitUntilRead(10s));
            stacking.CreditsRead.push_back(TClock::now());
            stacking.Reported = false;
        }
    }
    for (Till& till : tills) {
        if (!till.KilledAt) {
            EXPECT_EQ(till.Console->Close(), 0);
        }
    }

    const std::map<std::string, SessionRecord> sessions = SessionsByPort(JournalPath);
    std::int64_t made = 0, kept = 0, ended = 0;
    for (const Till& till : tills) {
        made += static_cast<std::int64_t>(till.CreditsRead.size());
        const auto record = sessions.find(till.Console->Device().SlavePath());
        kept += record == sessions.end() ? 0 : record->second.Credits;
        ended += record != sessions.end() && record->second.Ended ? 1 : 0;
    }
    std::printf("%d consoles, %d killed: %lld credits made, %lld in the journal, %lld of %d "
                "sessions ended\n",
                Consoles, Killed, static_cast<long long>(made), static_cast<long long>(kept),
                static_cast<long long>(ended), Consoles);
    for (const Till& till : tills) {
        const std::string port = till.Console->Device().SlavePath();
        SCOPED_TRACE(port);
        ASSERT_EQ(sessions.count(port), 1u);
        const SessionRecord& record = sessions.at(port);
        const auto made = static_cast<std::int64_t>(till.CreditsRead.size());
        if (!till.KilledAt) {
            EXPECT_TRUE(record.Ended);
            EXPECT_EQ(record.Credits, made);
            continue;
        }
        std::int64_t old = 0;
        for (const TClock::time_point read : till.CreditsRead)
            old += read + CreditOnDisk <= *till.KilledAt ? 1 : 0;
        EXPECT_GE(record.Credits, old) << "credits read 100 ms before the kill are kept";
        EXPECT_LE(record.Credits, made) << "no credit is invented";
    }
}
