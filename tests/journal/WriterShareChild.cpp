// One of many consoles on one journal, for the test that runs them side by side: a session in the
// file named by the first argument on the port named by the second, for the seconds the third
// gives; a batch every millisecond and a credit every second (the first at a moment of its own, so
// that the consoles' credits do not come in step), each credit's time_us the moment it was added.
// Tells what the journal notices on standard error and, once the journal is gone (its session
// ended), how many credits it added: "credits N".
#include "WriterEntries.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

const char* KindName(TJournalNotice::TKind Kind) {
    static constexpr const char* Names[] = {"failing", "recovered", "dropped", "reopened",
                                            "abandoned"};
    return Names[static_cast<int>(Kind)];
}

int AddUntil(TJournal& Journal, std::chrono::steady_clock::time_point End) {
    std::mt19937 Random(static_cast<unsigned>(getpid()));
    auto NextCredit = std::chrono::steady_clock::now() +
                      std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 999)(Random));
    int Credits = 0;
    while (std::chrono::steady_clock::now() < End) {
        Journal.Add(BatchEntry(JournalNowUs(), {0x80}));
        if (std::chrono::steady_clock::now() >= NextCredit) {
            ++Credits;
            Journal.Add(
                CreditBatch(JournalNowUs(), {0x10}, CreditEvent(0, 2, Credits, 10, 10 * Credits)));
            NextCredit += 1s;
        }
        std::this_thread::sleep_for(1ms); // the device's pace, on purpose
    }
    return Credits;
}

} // namespace

int main(int Count, char** Arguments) {
    if (Count != 4)
        return 2;
    int Credits = 0;
    {
        TJournal Journal(
            Arguments[1], {Arguments[2], "9600,n,8,1", "1.0"}, [](const TJournalNotice& Notice) {
                std::fprintf(stderr, "%s %s: %s (kept %llu, dropped %llu)\n", KindName(Notice.Kind),
                             Notice.Path.c_str(), Notice.Reason.c_str(),
                             static_cast<unsigned long long>(Notice.Kept),
                             static_cast<unsigned long long>(Notice.Dropped));
            });
        Credits = AddUntil(Journal, std::chrono::steady_clock::now() +
                                        std::chrono::seconds(std::stoi(Arguments[3])));
    }
    std::printf("credits %d\n", Credits);
    return 0;
}
