// The two streams the processor benchmarks feed the program: a flood of 0x2F status reports
// ending in one power-up report, and a mix of what an acceptor sends in service, in cycles of ten
// bytes: the escrow of a bill of type 1 (switched on: left to the operator), its credit, a status
// report, a power-up (answered), the escrow of a bill of type 6 (switched off: rejected), an
// escrow ending, a returned bill and the other power-up report (answered). Its answers are 0x02,
// 0x0F, 0x02 per cycle.
#pragma once

#include "CodeStream.h"

#include <cstddef>

// Count bytes of 0x2F, the last one 0x80: its answer tells that every code before it is handled.
Bytes StatusFlood(std::size_t Count);
Bytes StatusFloodAnswers();

// Count bytes of the mix (whole cycles) and the answers they call for.
Bytes ServiceMix(std::size_t Count);
Bytes ServiceMixAnswers(std::size_t Count);
