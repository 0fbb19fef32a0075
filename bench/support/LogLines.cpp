/*
 * Describes an expected log as a count and a function that gives the line at an index, so long
 * logs can be joined and compared without building one list. Both comparisons align the ends and
 * go through Matches.
 */
#include "LogLines.h"

#include <algorithm>
#include <memory>

LineSource LinesOf(const TStrings& Log) {
    // The lines are copied once, and copies of the returned function share that snapshot, so later
    // changes to the log do not show in it.
    auto lines = std::make_shared<std::vector<String>>();
    lines->reserve(static_cast<std::size_t>(Log.Count()));
    for (int i = 0; i < Log.Count(); ++i)
        lines->push_back(Log.Strings(i));
    return {lines->size(), [lines](std::size_t Index) { return (*lines)[Index]; }};
}

LineSource Then(LineSource First, std::vector<String> More) {
    const std::size_t first = First.Count;
    // Braces evaluate from left to right, so More.size() is read before More is moved away.
    return {first + More.size(),
            [first, line = std::move(First.Line), more = std::move(More)](std::size_t Index) {
                return Index < first ? line(Index) : more[Index - first];
            }};
}

std::vector<String> PowerUpLines() {
    return {"Receive [0x80]", "Send      [0x02]"};
}

namespace {

// Whether Line(i) of Lines is the line of Expected that Skipped lines further on it is.
template <typename LineAt>
bool Matches(const LineSource& Expected, std::size_t Count, std::size_t Skipped, LineAt Line) {
    for (std::size_t i = 0; i < Count; ++i)
        if (Line(i) != Expected.Line(Skipped + i))
            return false;
    return true;
}

} // namespace

bool LogHolds(const TStrings& Log, const LineSource& Expected) {
    const std::size_t kept = std::min(Expected.Count, LogCap);
    if (static_cast<std::size_t>(Log.Count()) != kept)
        return false;
    return Matches(Expected, kept, Expected.Count - kept,
                   [&](std::size_t I) { return Log.Strings(static_cast<int>(I)); });
}

bool EndsWith(const LineSource& Expected, const std::vector<String>& Lines, std::size_t Missing) {
    if (Lines.size() > Expected.Count || Lines.size() + Missing < Expected.Count)
        return false;
    return Matches(Expected, Lines.size(), Expected.Count - Lines.size(),
                   [&](std::size_t I) { return Lines[I]; });
}
