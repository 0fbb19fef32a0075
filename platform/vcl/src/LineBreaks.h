// Where the lines of a text end, by the rules of TStrings::SetText: lines end at CR LF, lone CR or
// lone LF; a last line without a break counts; a break at the very end adds no empty line; a NUL
// ends the text.
#pragma once

#include <algorithm>
#include <string_view>

// Hands each line of Text to Line, in order, as long as Line returns true; whether it ran to the
// end.
template <typename TEach> bool ForEachLine(std::string_view Text, TEach&& Line) {
    const std::size_t end = std::min(Text.find('\0'), Text.size());
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < end) {
        const char c = Text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        if (!Line(Text.substr(start, i - start)))
            return false;
        i += (c == '\r' && i + 1 < end && Text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    return start >= end || Line(Text.substr(start, end - start));
}
