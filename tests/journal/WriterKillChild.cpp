// A console's journal in a process of its own, for the test that kills it: a session in the file
// named by the argument, an answered escrow report, an operator's command and a batch holding a
// credit, then a batch a millisecond (so that the writer is busy when the kill comes) until it is
// killed.
#include "WriterEntries.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int Count, char** Arguments) {
    if (Count != 2)
        return 2;
    TJournal Journal(Arguments[1], TestSession, [](const TJournalNotice& Notice) {
        std::fprintf(stderr, "%s: %s\n", Notice.Path.c_str(), Notice.Reason.c_str());
        std::_Exit(3);
    });
    Journal.Add(AnsweredBatch(BatchEntry(1, {0x81, 0x22}, Packed({AnswerEvent(1, 0x02)})), true));
    Journal.Add(SentEntry(2, 0x02, "accept", true));
    Journal.Add(CreditBatch(3, {0x10}, CreditEvent(0, 2, 1, 10, 10)));
    std::printf("credit added\n");
    std::fflush(stdout);
    for (std::int64_t Time = 4;; ++Time) {
        Journal.Add(BatchEntry(Time, {0x80}));
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // the device's pace, on purpose
    }
}
