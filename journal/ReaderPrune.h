// Making a journal smaller: the sessions that ended before a time go, with their entries, and the
// file is vacuumed. A session still running, or one whose console was killed (it never ended),
// stays. Consoles may write to the file meanwhile; their locks are waited for.
#pragma once

#include <cstdint>
#include <string>

struct TJournalPruned {
    std::int64_t Sessions = 0;
    std::int64_t Entries = 0;
};

// Throws EJournalReadError as TReaderDatabase does, or when the file cannot be written; nothing
// is removed then.
TJournalPruned PruneJournal(const std::string& Path, std::int64_t BeforeUs);
