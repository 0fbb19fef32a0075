// Making a journal smaller: the sessions that ended before a time go, with their entries and
// credits. A session still running, or one whose console was killed (it never ended), stays.
//
// Consoles may write to the file meanwhile and are never locked out for long: the rows go a few
// thousand at a time, each step a transaction of its own, with a pause after it as long as the
// step (at least 25 ms) in which the consoles' waiting commits get the lock. The pages freed are
// then given back in steps alike (PRAGMA incremental_vacuum) when the file has
// auto_vacuum=INCREMENTAL; a file without it (one made before version 2) keeps them for later
// entries. Compact rewrites the whole file instead (VACUUM, which holds the lock throughout), so
// it needs the file alone: it is refused while any other program has it open, and leaves the
// file with auto_vacuum=INCREMENTAL. A step cut short by a kill leaves the rows it had not yet
// removed, and a second prune removes them.
#pragma once

#include <cstdint>
#include <string>

struct TJournalPruned {
    std::int64_t Sessions = 0;
    std::int64_t Entries = 0;
    std::int64_t FreeBytes = 0;      // free inside the file once the rows went
    std::int64_t GivenBackBytes = 0; // by which the file shrank
    bool Incremental = false;        // the file gives free pages back in steps
};

// Throws EJournalReadError as TReaderDatabase does, or when the file cannot be written (what was
// removed until then stays removed); EJournalBusy when Compact finds the file open elsewhere,
// before anything is removed.
TJournalPruned PruneJournal(const std::string& Path, std::int64_t BeforeUs, bool Compact);
