// Reading a digit display in a picture, cell by cell, as the operator reads it.
#pragma once

#include <QImage>

#include <string>

// The cells of the digit display whose top left corner is at (Left, Top) of Picture and which is
// Width pixels wide (default bevels and margin), each compared with the glyph strip's cells:
// '0' to '9', ' ' for the blank cell, '?' for a cell that is no glyph at all.
std::string ShownCells(const QImage& Picture, int Left, int Top, int Width);
