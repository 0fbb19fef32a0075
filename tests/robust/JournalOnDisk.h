// What a running console has committed to its journal, read with the journal's own reader: the
// program's record of every batch it has handled, for a test to wait on.
#pragma once

#include "JournalReader.h"

#include <cstddef>
#include <filesystem>
#include <functional>

// The credits the journal holds.
std::size_t CreditsIn(const TJournalReader& Journal);
// The bytes of every batch the journal holds: those the console has handled.
std::size_t HandledBytesIn(const TJournalReader& Journal);

// Waits until Holds says yes of the journal at Path; false if it has not within a generous bound.
// A commit in another process gives no signal to wait on, so this looks again every 10 ms; a file
// still being made holds nothing yet.
bool WaitUntilTheJournal(const std::filesystem::path& Path,
                         const std::function<bool(const TJournalReader&)>& Holds);
