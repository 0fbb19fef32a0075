// Watches a journal that other processes write, through a read-only connection of its own: every
// batch holding a credit (bytes 0x10) whose time_us is the moment it was added, and how long after
// that it was first seen committed.
#pragma once

#include "SanitizedBuild.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <string>

class CreditWatch {
public:
    explicit CreditWatch(std::string Path);
    ~CreditWatch();
    CreditWatch(const CreditWatch&) = delete;
    CreditWatch& operator=(const CreditWatch&) = delete;

    // Reads what was committed since the last look; a file not yet made is looked at later.
    void Look();

    int Seen() const { return FSeen; }
    int Late() const { return FLate; } // seen later than LateBound after its Add
    std::chrono::microseconds Worst() const { return FWorst; }

    // The console's promise. A sanitized build runs several times slower on the same cores: its run
    // looks for races and memory faults, and holds the commits to a second.
    static constexpr std::chrono::milliseconds LateBound{BA_SANITIZED_BUILD ? 1000 : 100};

private:
    bool Open();

    const std::string FPath;
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FNewRows = nullptr;
    std::int64_t FLastSeq = 0;
    int FSeen = 0;
    int FLate = 0;
    std::chrono::microseconds FWorst{0};
};
