// An XPM image held as its text (the program's icon): its strings, and its pixels decoded without
// a window system. Private to the layer's sources.
#pragma once

#include "vcl/System.h"

#include <cstdint>
#include <optional>
#include <vector>

// The quoted strings of the XPM text Text (it begins with "/* XPM */"), in order: the values, the
// colours and the rows; nothing for any other text, or an XPM with fewer strings than its values
// announce.
std::optional<std::vector<String>> XpmStrings(const String& Text);

// The pixels of an XPM image, row by row from the top, each 0xAARRGGBB; "None" is transparent.
struct TXpmPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Argb;
};

// Decodes the colours given as #RGB, #RRGGBB, #RRRRGGGGBBBB, None, and the names black, white,
// red, green, blue, yellow, cyan, magenta, gray (grey) and grayN (greyN, N from 0 to 100) with the
// window system's values for them; nothing for an image it cannot read.
std::optional<TXpmPixels> DecodeXpmPixels(const String& Text);
