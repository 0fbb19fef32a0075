// What ba-journal is asked to do, read from its command line (BaJournalUsage says how).
#pragma once

#include "JournalReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TBaJournalRequest {
    enum class TCommand { Help, Credits, Log, Sessions, Prune, Backup };

    TCommand Command = TCommand::Help;
    std::string Path;
    TJournalFilter Filter;                // credits and log
    std::optional<std::int64_t> BeforeUs; // prune
    bool Compact = false;                 // prune
    std::string Destination;              // backup
};

extern const char* const BaJournalUsage;

// The arguments after the program's name. Throws EJournalReadError for no command or an unknown
// one, a missing or extra argument, an option that the command does not take or that is given
// twice, or a value that is no session number or no date.
TBaJournalRequest ParseArguments(const std::vector<std::string>& Arguments);
