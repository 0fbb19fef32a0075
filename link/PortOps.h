// Opening, writing to and closing the acceptor's serial port.
#pragma once

#include "comm/Comm.h"

// Opens PortName and applies PortSettings (the mode syntax of BuildCommDCBA) with a 50 ms
// inter-byte read timeout. Returns 0 when the device does not open (Handle is then
// INVALID_HANDLE_VALUE), 1 when it was opened now, 2 without doing anything when Handle already
// holds an open port. Settings that cannot be read, parsed or applied do not change the result.
// A port that does not open and settings it does not take are reported on standard error.
int OpenPort(HANDLE& Handle, const char* PortName, const char* PortSettings);

// Stores Value in TxByte and writes it to PortHandle. The result is the write's success flag.
BOOL SendByte(BYTE Value);

// Clears the event mask, aborts reads in progress (waking the receiver) and closes Handle. Handle
// keeps its value.
BOOL ClosePort(HANDLE& Handle);
