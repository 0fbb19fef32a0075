// A backup of a journal: one file that holds all that was committed when it began, with nothing
// beside it, made while consoles write on (SQLite's online backup reads one snapshot of the file
// and its -wal, and a reader never holds up a writer in WAL mode). It is written under a
// temporary name beside the destination (DEST.partial) and renamed to it once whole, so that
// DEST is either the old file or the whole new one; it is left in journal_mode DELETE, so that
// it needs no -wal or -shm, and reads as a journal of its own.
#pragma once

#include <cstdint>
#include <string>

// The size of the backup in bytes. Throws EJournalReadError as TReaderDatabase does for Path,
// "DEST: ..." when it cannot be written, and when Destination names Path itself.
std::int64_t BackUpJournal(const std::string& Path, const std::string& Destination);
