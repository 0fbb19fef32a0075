// A control's device context while it paints, in the Win32 backend (TNativePainter). The canvas
// draws on a back buffer of the control's size, first filled with the background, and Present
// shows the whole at once, so that a panel never shows half painted.
#pragma once

#include "WinImage.h"

class TWinPainter {
public:
    // Paints a Width x Height client area onto Target.
    TWinPainter(HDC Target, int Width, int Height, COLORREF Background);

    TPixelSurface Pixels() { return FBuffer.Pixels(); }
    // Copies the back buffer onto the target (clipped by the target to the area being painted).
    void Present() const;

private:
    HDC FTarget;
    TWinImage FBuffer;
};
