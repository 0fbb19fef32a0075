// ba-journal run as a program of the test's own, in a time zone of the test's choice, with what
// it writes on standard output and on standard error.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct BaJournalRun {
    int ExitCode = -1; // -1 when it did not end in time
    std::string Out;
    std::string Err;
};

// Timeout bounds the run: only a fault reaches it.
BaJournalRun RunBaJournal(const std::vector<std::string>& Arguments,
                          const std::string& TimeZone = "UTC",
                          std::chrono::seconds Timeout = std::chrono::seconds(30));
