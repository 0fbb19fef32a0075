/*
 * Reads a display's cells as text and strips the blanks on the left.
 */
#include "ShownNumber.h"

#include "ShownCells.h"

std::string ShownNumber(const QImage& Window, const Place& Panel) {
    const std::string shown = ShownCells(Window, Panel.Left, Panel.Top, Panel.Width);
    const std::size_t first = shown.find_first_not_of(' ');
    // An all-blank display gives an empty string; substr(npos) would throw.
    return first == std::string::npos ? std::string() : shown.substr(first);
}
