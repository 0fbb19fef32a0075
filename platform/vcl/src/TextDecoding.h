// How the bytes of a text file become the layer's text (UTF-8).
#pragma once

#include "vcl/System.h"

#include <string_view>

// A UTF-8, UTF-16 LE or UTF-16 BE byte-order mark decides the encoding and is dropped. Without
// one the bytes up to the first NUL are taken as UTF-8 where they are valid UTF-8, else as
// Latin-1. Ended is false when the bytes are only the start of a longer text: a character cut at
// the end is then left out instead of making the whole text Latin-1.
String DecodeText(std::string_view Bytes, bool Ended = true);
