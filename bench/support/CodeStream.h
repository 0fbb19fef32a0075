// A stream of codes that all make log lines: 0x2F and 0x80 by turns. Each 0x2F logs one line;
// each 0x80 logs its own line, is answered with 0x02 and logs the answer's line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

Bytes LoggedCodes(std::size_t Count);
// The answers and the log lines that Codes call for.
std::size_t AnswersTo(const Bytes& Codes);
std::size_t LinesFor(const Bytes& Codes);
