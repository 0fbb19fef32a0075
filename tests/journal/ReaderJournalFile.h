// A journal built from rows a test chooses, as consoles would have left it: sessions and their
// entries written through SQLite, with the file's layout, application id and version. While the
// object is open it is a console that still runs: its entries are committed but stay in the
// file's -wal; Close() is the console's end, which leaves everything in the file itself.
//
// A journal of the newest version is made by PrepareJournalSchema and its batches' rows say how
// many credits their events hold and their sum, as the console's writer does; one of version 1
// has the tables as they were, its credits only in its batches' events.
#pragma once

#include "JournalEvents.h"
#include "JournalSchema.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Microseconds since 1970-01-01 UTC of a UTC date and time.
std::int64_t Utc(int Year, int Month, int Day, int Hour, int Minute, int Second,
                 int Microsecond = 0);

class ReaderJournalFile {
public:
    explicit ReaderJournalFile(std::string Path, int Version = JournalNewestVersion);
    ~ReaderJournalFile();
    ReaderJournalFile(const ReaderJournalFile&) = delete;
    ReaderJournalFile& operator=(const ReaderJournalFile&) = delete;

    const std::string& Path() const { return FPath; }

    // A new session, which the entries added after it belong to; no end for one still running or
    // killed.
    void Session(std::int64_t StartedUs, std::optional<std::int64_t> EndedUs,
                 const std::string& Port = "/dev/ttyUSB0");

    void Batch(std::int64_t TimeUs, const std::vector<std::uint8_t>& Bytes);
    // The events of the last batch: an answer to the code at Position (-1: the report held over
    // to it), a decision on the report at Position, a credit by the 0x10 at Position.
    void Answer(std::uint8_t Code, int Position, bool WentOut = true);
    void Decision(int Position, int BillType, TBatchEvent::THow How);
    void Credit(int Position, std::int32_t Count, int BillType, std::int32_t Value,
                std::int64_t Total);
    // The last batch's events as packed, whatever they hold; in a journal of version 2 its row
    // says the credits they hold, none when they cannot be unpacked.
    void SetEvents(const std::vector<std::uint8_t>& Packed);

    // A byte an operator's command sent: Cause 'accept', 'reject', 'reset' or 'toggle'.
    void Command(std::int64_t TimeUs, std::uint8_t Code, const std::string& Cause);
    void Expired(std::int64_t TimeUs);
    void Action(std::int64_t TimeUs, const std::string& Button, const std::string& Text = "");
    // An entry of a kind that shows no line: 'decision' (the operator's), 'link' or 'message'.
    void Remark(std::int64_t TimeUs, const std::string& Kind, const std::string& Cause);

    // Runs Sql on the file, for what the methods above do not write.
    void Execute(const std::string& Sql);
    // The first column of Sql's first row.
    std::int64_t Number(const std::string& Sql);
    void Close();

private:
    struct Columns {
        std::string Kind;
        std::optional<std::int64_t> Code = std::nullopt;
        std::optional<std::string> Cause = std::nullopt;
        std::optional<std::int64_t> WentOut = std::nullopt;
        std::optional<std::vector<std::uint8_t>> Bytes = std::nullopt;
        std::optional<std::string> Text = std::nullopt;
    };
    std::int64_t Insert(std::int64_t TimeUs, const Columns& Entry);
    void AddEvent(const TBatchEvent& Event);

    std::string FPath;
    sqlite3* FDb = nullptr;
    int FVersion;
    std::int64_t FSession = 0;
    std::int64_t FLastBatch = 0;
    std::vector<std::uint8_t> FEvents;    // of the last batch
    std::optional<std::int64_t> FWentOut; // whether its answers went out; none without answers
};
