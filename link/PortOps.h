// Opening, writing to and closing the acceptor's serial port.
#pragma once

#include "comm/Comm.h"

// Opens PortName and applies PortSettings (the mode syntax of BuildCommDCBA) with a 50 ms
// inter-byte read timeout, and drops what the driver had received before the open. Returns 0 when
// the device does not open (Handle is then INVALID_HANDLE_VALUE, errno the reason), 1 when it was
// opened now, 2
// without doing anything when Handle already holds an open port. Settings that cannot be read,
// parsed or applied do not change the result. A port that does not open and settings it does not
// take are reported on standard error.
int OpenPort(HANDLE& Handle, const char* PortName, const char* PortSettings);

// Writes Count bytes to PortHandle in one write, under one write bound; TxByte holds the last.
// True once every byte has gone out.
BOOL SendBytes(const BYTE* Bytes, DWORD Count);

// Clears the event mask, aborts reads in progress (waking the receiver) and closes Handle. Handle
// keeps its value.
BOOL ClosePort(HANDLE& Handle);
