// An XPM image held as its text, decoded by Qt's built-in XPM reader without the image-format
// plugins: reading it through QImageReader loads every installed plugin first, which costs a
// start-up more than the decoding itself. Private to the layer's sources.
#pragma once

#include "vcl/System.h"

#include <QImage>

// The image that the XPM text Text describes (it begins with "/* XPM */"; its quoted strings, in
// order, are the values, the colours and the rows); a null image for any other text or an XPM
// that lacks strings.
QImage DecodeXpm(const String& Text);
