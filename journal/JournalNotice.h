// What a journal's writer tells of its file, so that the operator knows where the record stands.
#pragma once

#include <cstdint>
#include <string>

struct TJournalNotice {
    enum class TKind {
        // The file cannot be written now (Reason); Kept entries wait in memory and are written
        // once it can be. Told once when writing stops, not at every retry.
        Failing,
        // Written again after a failure; Kept entries had been kept meanwhile.
        Recovered,
        // Past the memory bound: Dropped entries were dropped (Credits of them credits); a gap
        // entry in the file records them.
        Dropped,
        // The file at the path was deleted, replaced or moved away while open: a new file was
        // begun at the path (Reason says which).
        Reopened,
        // The journal ended while the file could not be written (Reason): Dropped entries (Credits
        // of them credits) and the session's end are not in the file. Told once, at the end.
        Abandoned,
    };

    TKind Kind = TKind::Failing;
    std::string Path;
    std::string Reason;
    std::uint64_t Kept = 0;
    std::uint64_t Dropped = 0;
    std::uint64_t Credits = 0;
};
