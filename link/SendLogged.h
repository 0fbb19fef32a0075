// Sends one code to the acceptor and records it in the log, in that order.
#pragma once

#include "vcl/Classes.h"

#include <cstdint>

// The log line is added whether or not the write succeeded.
void SendLogged(TStrings& Log, std::uint8_t Code);
