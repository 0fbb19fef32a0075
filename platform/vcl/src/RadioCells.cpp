/*
 * Divides the area below the caption into whole-pixel cells and turns a button's index into a
 * column and a row.
 */
#include "RadioCells.h"

#include <algorithm>

TRect RadioButtonCell(int Index, int Count, int Columns, int Width, int Height, int CaptionHeight) {
    // Rounds up: 5 buttons in 2 columns need 3 rows.
    const int rows = (Count + Columns - 1) / Columns;
    const int freeHeight = std::max(0, Height - CaptionHeight - 5);
    const int cellWidth = (Width - 10) / Columns;
    const int cellHeight = freeHeight / rows;
    const int left = 8 + (Index / rows) * cellWidth;
    const int top = CaptionHeight + 1 + (freeHeight % rows) / 2 + (Index % rows) * cellHeight;
    return Rect(left, top, left + cellWidth, top + cellHeight);
}
