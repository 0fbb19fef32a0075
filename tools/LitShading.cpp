#include "LitShading.h"

#include "GlyphSegments.h"

#include <algorithm>

namespace glyphs {

namespace {

// Steps from (X, Y) in the direction (DX, DY) to the first pixel outside the segment.
int StepsToRim(char Segment, int X, int Y, int DX, int DY) {
    int steps = 1;
    while (SegmentCovers(Segment, X + DX * steps, Y + DY * steps))
        ++steps;
    return steps;
}

// 1 on the outermost pixels, fading to 0 four pixels in.
double Nearness(int Steps) {
    return std::max(0, 4 - Steps) / 3.0;
}

// The light falls a little differently on each cell.
double LightStrength(int Cell) {
    return 0.6 + ((7 * Cell) % 10 - 4.5) * 0.03;
}
double RimPaleness(int Cell) {
    return 0.1 + ((3 * Cell) % 10 - 4.5) * 0.02;
}

// A faint brightening towards the cell's top-left corner.
double Gradient(int X, int Y) {
    return 0.005 * (0.5 - (X / double(CellWidth - 1) + Y / double(CellHeight - 1)) / 2);
}

} // namespace

double LitTone(int Cell, char Segment, int X, int Y) {
    const double up = Nearness(StepsToRim(Segment, X, Y, 0, -1));
    const double down = Nearness(StepsToRim(Segment, X, Y, 0, 1));
    const double left = Nearness(StepsToRim(Segment, X, Y, -1, 0));
    const double right = Nearness(StepsToRim(Segment, X, Y, 1, 0));
    const double rim = std::max({up, down, left, right});
    const double facingLight = up + left - down - right;
    return LightStrength(Cell) * facingLight + RimPaleness(Cell) * rim + Gradient(X, Y);
}

} // namespace glyphs
