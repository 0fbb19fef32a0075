// Sends one code to the acceptor and records it in the log, in that order.
#pragma once

#include "vcl/Classes.h"

#include <cstdint>

// The log line is added whether or not the write succeeded; the result is the write's success.
bool SendLogged(TStrings& Log, std::uint8_t Code);
