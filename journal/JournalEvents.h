// What the console did while it handled one batch, packed into the batch's own entry: the answers
// it sent, the escrow decisions it took and the bills it credited, each at the position in the
// batch of the code that caused it. One row a batch keeps a flood cheap to record: a few bytes an
// event instead of a row each.
//
// The packing, little-endian: per event its kind (one byte, 'A', 'D' or 'C'), the position (two
// bytes, signed: -1 is the escrow report held over from the batch before), then
//   'A' answer:   the byte sent (1)
//   'D' decision: the bill type (1), how (1: 0 accepted, 1 rejected, 2 held, 3 refused)
//   'C' credit:   the bill type (1, 0 when no bill had been reported), the count (4), the value
//                 (4) and the total (8)
//   'c' credit with no open bill: as 'C', of a 0x10 that no escrow report since the last credit,
//                 return or power-up had opened (the bill last reported was credited again)
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct TBatchEvent {
    enum class TKind : std::uint8_t { Answer = 'A', Decision = 'D', Credit = 'C' };
    enum class THow : std::uint8_t { Accepted, Rejected, Held, Refused };

    TKind Kind = TKind::Answer;
    int Position = 0;
    std::uint8_t Code = 0;     // Answer: the byte sent; Decision, Credit: the bill type
    THow How = THow::Accepted; // Decision
    std::int32_t Count = 0;    // Credit
    std::int32_t Value = 0;
    std::int64_t Total = 0;
    bool OpenBill = true; // Credit: an escrow report had opened the bill it credits
};

void AppendBatchEvent(std::vector<std::uint8_t>& Packed, const TBatchEvent& Event);
// The events in their order; nothing when the packing is broken.
std::optional<std::vector<TBatchEvent>> UnpackBatchEvents(const std::vector<std::uint8_t>& Packed);

// How many credits a batch's events hold and the sum of their values, read without unpacking
// them into events of their own; nothing when the packing is broken.
struct TBatchCredits {
    std::int64_t Count = 0;
    std::int64_t Value = 0;
};
std::optional<TBatchCredits> BatchCreditsOf(const std::vector<std::uint8_t>& Packed);
