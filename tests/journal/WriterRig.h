// What the writer's tests share: a folder of the test's own for journal files, a journal made and
// its write lock held from a connection of the test's own, the journal's rows read back, and a
// failure callback that fails the test.
#pragma once

#include "Journal.h"
#include "JournalFolder.h"
#include "WriterEntries.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// One row of a query's result, each column as text, NULL as "NULL".
using Row = std::vector<std::string>;

// Runs Sql on the database File through a read-only connection of its own; throws
// std::runtime_error with SQLite's message when it cannot.
std::vector<Row> ReadRows(const std::string& File, const std::string& Sql);
// The first column of the first row of Sql as a number.
std::int64_t ReadNumber(const std::string& File, const std::string& Sql);
// The first column of every row of Sql as bytes (NULL as none), for blobs that text would cut at
// a zero byte.
std::vector<std::vector<std::uint8_t>> ReadBlobs(const std::string& File, const std::string& Sql);
// The credits among the events packed in the blobs Sql selects, in their order, each as its
// position, bill type, count, value and total; a blob that does not unpack fails the test.
std::vector<Row> CreditsIn(const std::string& File, const std::string& Sql);

// A journal with one ended session in it, made by the writer itself: the file journal.db in Folder.
std::string MadeJournal(const JournalFolder& Folder);
// Another connection's exclusive transaction on the journal at Path (in WAL mode: its write
// lock), held until the object goes.
std::shared_ptr<void> HoldExclusive(const std::string& Path);

// For the journals that must not fail: a report fails the test.
TJournal::TNotify NoFailureExpected();
