// The seven-segment outline of a glyph strip cell and which segments each cell lights.
#pragma once

#include <array>

namespace glyphs {

constexpr int CellWidth = 38;
constexpr int CellHeight = 53;
constexpr int CellCount = 11; // the digits 0 to 9, then the blank cell
constexpr int BlankCell = 10;

// The segments in their usual letters: a top, b upper right, c lower right, d bottom, e lower
// left, f upper left, g middle.
constexpr std::array<char, 7> Segments = {'a', 'b', 'c', 'd', 'e', 'f', 'g'};

// Whether the pixel (X, Y) of a cell, in the cell's own coordinates, belongs to Segment.
bool SegmentCovers(char Segment, int X, int Y);

// Whether Cell (0 to 10) shows Segment lit; every other segment is drawn unlit.
bool SegmentLit(int Cell, char Segment);

} // namespace glyphs
