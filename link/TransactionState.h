// The process-wide transaction state shared by the received-code handling and the operator's
// commands. Every value is used on the window's thread only, except PortHandle, which is set once
// before the receiver starts and only read afterwards.
#pragma once

#include "comm/Comm.h"

#include <chrono>
#include <cstdint>

extern HANDLE PortHandle;            // the open serial port; 0 until opened
extern std::uint8_t TxByte;          // one-byte transmit buffer: the last byte sent
extern std::int32_t DecisionPending; // 1 while a bill in escrow waits for Accept or Reject
extern std::int32_t BillValue;       // value of the last enabled bill reported in escrow
extern std::int32_t EscrowActive;    // 1 from an escrow report until Accept or a 0x20-0x29 report
extern std::int32_t CreditCount;     // 0x10 reports handled since start

// An escrow report (0x81) that ended its batch: the first byte of the next batch is its type byte,
// if that batch comes soon enough.
struct TEscrowReportHeld {
    bool Held = false;
    std::chrono::steady_clock::time_point Since{}; // when its batch was handled
};
extern TEscrowReportHeld EscrowReportHeld;

// Every value but PortHandle back to what it is at process start; the handle belongs to the port,
// which stays as it is.
void ResetTransactionState();
