// The lines a benchmark expects in the window's log: a count and a way to tell each line, so that
// a read-me of millions of lines needs no copy; and whether the log holds them.
#pragma once

#include "vcl/Classes.h"

#include <cstddef>
#include <functional>
#include <vector>

// The most lines the log keeps: past it the oldest go.
constexpr std::size_t LogCap = 1000000;

struct LineSource {
    std::size_t Count = 0;
    std::function<String(std::size_t Index)> Line;
};

// A copy of the lines Log holds now.
LineSource LinesOf(const TStrings& Log);
// The lines of First, then More.
LineSource Then(LineSource First, std::vector<String> More);
// The lines an 0x80 logs: its report and the 0x02 answer.
std::vector<String> PowerUpLines();

// Whether Log holds the last lines of Expected, as many as it keeps, in order and nothing else.
bool LogHolds(const TStrings& Log, const LineSource& Expected);
// Whether Lines are the last lines of Expected, with at most Missing of them left out in front.
bool EndsWith(const LineSource& Expected, const std::vector<String>& Lines, std::size_t Missing);
