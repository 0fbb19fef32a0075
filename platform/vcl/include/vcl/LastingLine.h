// A line of text made once and kept until the program ends (the log line of a wire code), with a
// small number of its own, so that a store of lines can keep the number instead of a copy of the
// text and look the text up when the line is read.
//
// The numbers come from one catalogue for the whole process, in the order the lines are made; it
// only grows, so a number stays with its line for good. A line made once the catalogue is full
// has no number (Id() is NoId): stores keep its text, as they keep any other line's.
// Thread contract: lines may be made on any thread (making one takes the catalogue's lock), and
// any thread may look a number up at any time without a lock.
// Lines are made in static storage by their users, so that each outlives every store that holds
// its number; they are neither copied nor moved, since the catalogue points at them where they are.
#pragma once

#include "vcl/System.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class TLastingLine {
public:
    using TId = std::uint16_t;
    // Numbers run from 0 to Capacity - 1, fifteen bits, so that a store can flag one in sixteen.
    static constexpr std::size_t Capacity = 0x8000;
    static constexpr TId NoId = 0xFFFF;

    explicit TLastingLine(String Text);
    TLastingLine(const TLastingLine&) = delete;
    TLastingLine& operator=(const TLastingLine&) = delete;

    const String& Text() const { return FText; }
    // A lasting line reads as its text wherever a String is wanted.
    operator const String&() const { return FText; }
    TId Id() const { return FId; }

    // The text of the line numbered Id; Id is one that a line of this process was given.
    static std::string_view TextOf(TId Id);

private:
    const String FText;
    const TId FId; // after FText: the catalogue may hand the text out as soon as it has the line
};
