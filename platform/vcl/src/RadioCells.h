// Where a radio group places its buttons, the same on every backend.
#pragma once

#include "vcl/Types.h"

// The cell of button Index of Count in a group Width x Height pixels whose caption line is
// CaptionHeight pixels high, in Columns columns: the buttons share the area below the caption line
// in equal cells, filled column by column, 8 pixels in from the left and 2 from the right, 5 free
// below the cells.
TRect RadioButtonCell(int Index, int Count, int Columns, int Width, int Height, int CaptionHeight);
