// The port's share of the transaction state: the handle that every poll, read and send uses and
// the one-byte transmit buffer. The rest of the state (the escrow flags, the bill's value, the
// count) belongs to the conversation (Conversation.h).
#pragma once

#include "comm/Comm.h"

#include <cstdint>

extern HANDLE PortHandle;   // the open serial port; 0 until opened; set before the receiver starts
extern std::uint8_t TxByte; // the transmit buffer: the last byte sent
