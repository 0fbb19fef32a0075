// Reading a digit display in a picture of the window, cell by cell, as the operator reads it.
#pragma once

#include "WindowPlaces.h"

#include <QImage>

#include <string>

// The number the display at Panel shows in Window: each cell compared with the glyph strip's
// cells, the blanks before the first digit left out, '?' for a cell that is no glyph at all.
std::string ShownNumber(const QImage& Window, const Place& Panel);
