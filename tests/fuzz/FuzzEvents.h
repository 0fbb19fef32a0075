// The events that a fuzz input stands for: batches from the acceptor and what the operator does,
// decoded from the input's bytes. The first byte of each event selects its kind:
//   0x00-0x3F  a batch of (byte + 1) bytes, taken from the input
//   0x40-0x7F  a long batch: a two-byte length (1 to 4999), then a pattern of (byte & 7) + 1 bytes
//              repeated to that length
//   0x80-0xFF  (byte - 0x80) % 12 selects: 0-6 a click on Readme, Clear Memo, the toggle, Accept,
//              Reject, Clear Credit, RESET; 7 a bill-type switch flipped (next byte & 15);
//              8 the escrow setting (next byte % 3 - 1); 9 a switch caption that is a number;
//              10 a switch caption of raw bytes; 11 a new "readme.txt" (or none)
// An input that ends inside an event reads as zeros from there on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

enum class Command { Readme, ClearMemo, Toggle, Accept, Reject, ClearCredit, Reset };

struct Received {
    Bytes Batch;
};

struct Clicked {
    Command Button;
};

struct SwitchFlipped {
    int BillType; // 1 to 16
};

struct EscrowSettingChosen {
    int ItemIndex; // -1 (none), 0 "Escrow" or 1 "No Escrow"
};

struct CaptionSet {
    int BillType;
    std::string Caption;
    std::optional<std::int32_t> Value; // what the caption converts to; none if it is no integer
};

struct ReadmeWritten {
    std::optional<std::string> Text; // none: there is no "readme.txt"
};

using Event =
    std::variant<Received, Clicked, SwitchFlipped, EscrowSettingChosen, CaptionSet, ReadmeWritten>;

std::vector<Event> DecodeEvents(const std::uint8_t* Data, std::size_t Size);

// A short name of the event, for reports.
std::string Describe(const Event& E);
