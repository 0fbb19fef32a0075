// One entry of the journal as the console hands it to the writer (JournalSchema.h says what each
// kind holds). Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TJournalEntry {
    enum class TKind { Batch, Sent, Expired, Decision, Action, Link, Message };

    TKind Kind = TKind::Batch;
    std::int64_t TimeUs = 0;         // microseconds since 1970-01-01 UTC
    std::vector<std::uint8_t> Bytes; // Batch: as received
    // Batch: what its handling did, packed (JournalEvents.h); a batch that holds a credit is
    // committed at once.
    std::vector<std::uint8_t> Events;
    bool HoldsCredit = false;
    bool Answered = false; // Batch: it had answers; WentOut then tells whether they went out
    int Code = -1;         // Sent: the byte; Decision: the bill type
    std::string Cause;     // Sent, Decision, Action, Link
    bool WentOut = false;  // Batch, Sent
    std::string Text;      // Action (Readme), Message
};

// The current time as a journal keeps it.
std::int64_t JournalNowUs();
