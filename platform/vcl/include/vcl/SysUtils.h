// String conversions of the platform.
#pragma once

#include "vcl/System.h"

#include <cstdarg>

// Value as exactly Digits upper-case hexadecimal digits (more when the value needs them).
String IntToHex(int Value, int Digits);

// Decimal text, after optional leading blanks and an optional sign, or hexadecimal behind "$" or
// "0x", as a signed 32-bit integer. Raises EConvertError "'<text>' is not a valid integer value"
// for anything else: an empty text, trailing blanks, other characters, values outside 32 bits.
int StrToInt(const String& S);

// printf-style formatting into a String.
String Format(const char* Fmt, ...) __attribute__((format(printf, 1, 2)));
