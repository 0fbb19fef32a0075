/*
 * Extracts an XPM's quoted strings and lends QImage pointers into them, valid while strings lives.
 */
#include "XpmImage.h"

#include "XpmText.h"

QImage DecodeXpm(const String& Text) {
    const std::optional<std::vector<String>> strings = XpmStrings(Text);
    if (!strings)
        return {};
    std::vector<const char*> lines;
    for (const String& line : *strings)
        lines.push_back(line.c_str());
    return QImage(lines.data());
}
