// Which pixels a one-pixel line covers: from its start up to, not including, its end point.
// Private to the layer's sources; both backends draw lines by these rules.
#pragma once

#include "vcl/Types.h"

#include <cstdlib>

// Calls Fill with the rectangles that make up the line from (X0, Y0) to (X1, Y1): one rectangle
// for a horizontal or vertical line (bevels are drawn of such lines; a pixel at a time they would
// cost a repaint thousands of fills), one pixel at a time along Bresenham's path for any other.
template <class FillRectangle>
void ForEachLineSpan(int X0, int Y0, int X1, int Y1, FillRectangle Fill) {
    if (Y0 == Y1) {
        if (X0 != X1)
            Fill(X1 > X0 ? TRect{X0, Y0, X1, Y0 + 1} : TRect{X1 + 1, Y0, X0 + 1, Y0 + 1});
        return;
    }
    if (X0 == X1) {
        Fill(Y1 > Y0 ? TRect{X0, Y0, X0 + 1, Y1} : TRect{X0, Y1 + 1, X0 + 1, Y0 + 1});
        return;
    }
    const int dx = std::abs(X1 - X0);
    const int dy = -std::abs(Y1 - Y0);
    const int stepX = X0 < X1 ? 1 : -1;
    const int stepY = Y0 < Y1 ? 1 : -1;
    int error = dx + dy;
    while (X0 != X1 || Y0 != Y1) {
        Fill(TRect{X0, Y0, X0 + 1, Y0 + 1});
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            X0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            Y0 += stepY;
        }
    }
}
