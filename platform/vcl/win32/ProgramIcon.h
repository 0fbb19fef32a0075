// The program's icon, decoded from the XPM text that it holds as the resource MAINICON.
#pragma once

#include "WinApi.h"

#include <cstdint>

// Decodes the icon (once); null when the program holds none or it cannot be read.
HICON LoadProgramIcon();
// The icon LoadProgramIcon decoded, null before or without one; a form's window shows it.
HICON ProgramIcon();
// An icon of the pixels (0xAARRGGBB, rows from the top), with their transparency; null if it
// cannot be made. The caller owns it.
HICON IconOfPixels(int Width, int Height, const std::uint32_t* Argb);
