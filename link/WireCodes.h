// The acceptor's one-byte codes and the log-line forms that record them.
#pragma once

#include "vcl/LastingLine.h"
#include "vcl/System.h"

#include <cstdint>

// The names say what a code means and are the same as in the simulator's table (code:: in
// simulator/DeviceCodes.h), which sees the line from the acceptor's side.
namespace WireCode {
// Received from the acceptor.
constexpr std::uint8_t Credited = 0x10;          // the bill in escrow went to the stacker
constexpr std::uint8_t Returned = 0x11;          // the bill in escrow was given back
constexpr std::uint8_t FirstEscrowEnding = 0x20; // 0x20 to 0x29: a status that ends an escrow
constexpr std::uint8_t LastEscrowEnding = 0x29;
constexpr std::uint8_t OtherStatus = 0x2F;  // a status that changes nothing: logged only
constexpr std::uint8_t PowerUpFirst = 0x80; // the two power-up reports, each answered with Accept
constexpr std::uint8_t Escrow = 0x81;       // a bill held; its type byte follows
constexpr std::uint8_t PowerUpSecond = 0x8F;
// Sent by the console.
constexpr std::uint8_t Accept = 0x02;
constexpr std::uint8_t Reject = 0x0F;
constexpr std::uint8_t Reset = 0x30;
constexpr std::uint8_t Disable = 0x3E;
constexpr std::uint8_t Enable = 0x5E;
} // namespace WireCode

// Whether the console logs a received code ("Receive [0xNN]") when it handles it: the credit, the
// return, the statuses 0x20 to 0x29 and 0x2F, and the two power-up reports. Any other byte shows
// no line. An escrow report (0x81) is logged with its type byte instead (EscrowLine). The
// conversation and the journal's log rebuild both go by this.
bool HasLogLine(std::uint8_t Code);

// The bill type (1 to 16) that an escrow report's type byte names.
int BillTypeOf(std::uint8_t TypeByte);

// The log lines, made once for every code; each is a lasting line, valid as long as the program
// runs, so that the log keeps it as a number, not as a copy of its text.
// "Receive [0xNN]" for a received code.
const TLastingLine& ReceiveLine(std::uint8_t Code);
// "Receive [0x81][0xNN]" for an escrow report, NN being the low four bits of the type byte.
const TLastingLine& EscrowLine(std::uint8_t TypeByte);
// "Send      [0xNN]" for 0x02, 0x0F and 0x30; "Send [0xNN]" for 0x3E and 0x5E.
const TLastingLine& SendLine(std::uint8_t Code);
