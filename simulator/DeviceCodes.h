#pragma once

#include <cstdint>
#include <string>

// The single-byte codes on the line, seen from the bill acceptor's side. The names are the
// console's (WireCode:: in link/WireCodes.h): what each code means.
namespace code {

// Sent by the device.
inline constexpr std::uint8_t Credited = 0x10; // the bill in escrow went to the stacker
inline constexpr std::uint8_t Returned = 0x11;
inline constexpr std::uint8_t FirstEscrowEnding = 0x20;
inline constexpr std::uint8_t LastEscrowEnding = 0x29;
inline constexpr std::uint8_t OtherStatus = 0x2F;
inline constexpr std::uint8_t PowerUpFirst = 0x80;
inline constexpr std::uint8_t PowerUpSecond = 0x8F;
inline constexpr std::uint8_t Escrow = 0x81;
inline constexpr std::uint8_t FirstBillTypeByte = 0x40;

// Received by the device.
inline constexpr std::uint8_t Accept = 0x02;
inline constexpr std::uint8_t Reject = 0x0F;
inline constexpr std::uint8_t Reset = 0x30;
inline constexpr std::uint8_t Disable = 0x3E;
inline constexpr std::uint8_t Enable = 0x5E;

inline constexpr int FirstBillType = 1;
inline constexpr int LastBillType = 16;

bool isStatus(std::uint8_t value);
// A status report that also ends an open escrow.
bool endsEscrow(std::uint8_t status);
bool isBillType(int type);
std::uint8_t billTypeByte(int type);

// "0x8F": how every code is written in messages.
std::string text(std::uint8_t value);

} // namespace code
