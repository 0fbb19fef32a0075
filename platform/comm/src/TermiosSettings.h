// The translation between a DCB and the termios settings of a port, kept free of any device so
// that every flag can be checked without a kernel that honours it (a pseudo-terminal keeps 8
// data bits and no parity whatever it is told).
#pragma once

#include "comm/Comm.h"

#include <termios.h>

#include <optional>

// Raw bytes in both directions, no modem control, and reads that never wait inside the kernel.
void MakeRaw(termios& settings);

// Builds the settings that `dcb` asks for on top of `settings`. Returns 0 and updates
// `settings`, or returns EINVAL (a value out of range, a speed termios does not know) or ENOTSUP
// (a feature Linux has no equivalent for) and leaves `settings` alone.
int TermiosFromDcb(const DCB& dcb, termios& settings);

// Whether the device holds the speed, framing and flow control that were asked of it.
bool HoldsLineSettings(const termios& asked, const termios& held);

// `last` (the block last applied) with every field that termios holds taken from `settings`.
DCB DcbFromTermios(const termios& settings, const DCB& last);

// The rate of a termios speed constant, or of a rate to its constant; none for one without.
std::optional<DWORD> BaudForSpeed(speed_t speed);
std::optional<speed_t> SpeedForBaud(DWORD baud);
