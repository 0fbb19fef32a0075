/*
 * Converts integers to and from text and builds printf-style strings. StrToInt raises
 * EConvertError for text that is no integer or does not fit an int.
 */
#include "vcl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>

String IntToHex(int Value, int Digits) {
    // The digits of the value's 32 bits, at least one, padded with zeros to Digits.
    constexpr char Hex[] = "0123456789ABCDEF";
    char digits[8];
    int count = 0;
    // Digits come out lowest first, so 26 with Digits 4 stores A, 1, pads two zeros and reads back
    // as 001A. The shift is unsigned, so it ends after eight digits for a negative value.
    for (auto bits = static_cast<std::uint32_t>(Value); count == 0 || bits != 0; bits >>= 4)
        digits[count++] = Hex[bits & 0x0F];
    String text(static_cast<std::size_t>(std::max(Digits - count, 0)), '0');
    while (count > 0)
        text += digits[--count];
    return text;
}

namespace {

[[noreturn]] void RaiseNotInteger(const String& S) {
    throw EConvertError("'" + S + "' is not a valid integer value");
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Above both bases, so the caller's check against its base rejects the character.
    return 99;
}

} // namespace

int StrToInt(const String& S) {
    std::size_t i = 0;
    while (i < S.size() && (S[i] == ' ' || S[i] == '\t'))
        ++i; // leading blanks are skipped, trailing ones are not
    bool negative = false;
    if (i < S.size() && (S[i] == '-' || S[i] == '+'))
        negative = S[i++] == '-';
    int base = 10;
    if (i < S.size() && S[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < S.size() && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it is refused, as is empty or blank text.
    if (i == S.size())
        RaiseNotInteger(S);
    // Accumulate the magnitude in 64 bits; one past INT_MAX is allowed for the negative limit.
    const std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; i < S.size(); ++i) {
        const int d = DigitValue(S[i]);
        if (d >= base)
            RaiseNotInteger(S);
        magnitude = magnitude * base + d;
        // Checked after each digit, so the 64-bit sum cannot overflow however long the text is.
        if (magnitude > limit)
            RaiseNotInteger(S);
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

String Format(const char* Fmt, ...) {
    va_list args;
    va_start(args, Fmt);
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, Fmt, args);
    va_end(args);
    // A failed measurement is negative and yields an empty string.
    String out(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(out.data(), out.size() + 1, Fmt, again);
    va_end(again);
    return out;
}
