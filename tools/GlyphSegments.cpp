#include "GlyphSegments.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace glyphs {

namespace {

// Every segment is 9 pixels thick with 45-degree ends, one background pixel from its neighbours
// and from the cell's edge. The vertical ones are given for the left side; the right ones mirror
// them.
bool CoversTop(int X, int Y) {
    return Y >= 1 && Y <= 9 && X >= Y + 1 && X <= 36 - Y;
}
bool CoversBottom(int X, int Y) {
    return Y >= 43 && Y <= 51 && X >= 53 - Y && X <= Y - 16;
}

bool CoversMiddle(int X, int Y) {
    const int fromCentre = std::abs(Y - 26);
    return Y >= 22 && Y <= 30 && X >= 6 + fromCentre && X <= 31 - fromCentre;
}

bool CoversUpperLeft(int X, int Y) {
    return Y >= 2 && Y <= 25 && X >= 1 && X <= std::min({Y - 1, 9, 30 - Y});
}

bool CoversLowerLeft(int X, int Y) {
    return Y >= 27 && Y <= 50 && X >= 1 && X <= std::min({Y - 22, 9, 51 - Y});
}

int Mirrored(int X) {
    return CellWidth - 1 - X;
}

constexpr std::array<std::string_view, CellCount> LitSegments = {
    "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg", ""};

} // namespace

bool SegmentCovers(char Segment, int X, int Y) {
    switch (Segment) {
    case 'a':
        return CoversTop(X, Y);
    case 'b':
        return CoversUpperLeft(Mirrored(X), Y);
    case 'c':
        return CoversLowerLeft(Mirrored(X), Y);
    case 'd':
        return CoversBottom(X, Y);
    case 'e':
        return CoversLowerLeft(X, Y);
    case 'f':
        return CoversUpperLeft(X, Y);
    case 'g':
        return CoversMiddle(X, Y);
    default:
        return false;
    }
}

bool SegmentLit(int Cell, char Segment) {
    return LitSegments.at(static_cast<std::size_t>(Cell)).find(Segment) != std::string_view::npos;
}

} // namespace glyphs
