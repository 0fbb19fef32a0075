// One entry of the journal as the console hands it to the writer (JournalSchema.h says what each
// kind holds). Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TJournalEntry {
    enum class TKind { Batch, Sent, Expired, Decision, Action, Link, Message, Credit };

    TKind Kind = TKind::Batch;
    std::int64_t TimeUs = 0;         // microseconds since 1970-01-01 UTC
    std::vector<std::uint8_t> Bytes; // Batch
    int Code = -1;                   // Sent: the byte; Decision: the bill type
    std::string Cause;               // Sent, Decision, Action, Link
    bool WentOut = false;            // Sent
    // Sent as an answer: the position in the last Batch entry of the code answered (-1: the
    // escrow report held over from the batch before); -2 for a byte that answers no batch.
    int Position = -2;
    std::string Text; // Action (Readme), Message
    // Credit
    std::int32_t Count = 0;
    int BillType = 0;
    std::int32_t Value = 0;
    std::int64_t Total = 0;
};

// The current time as a journal keeps it.
std::int64_t JournalNowUs();
