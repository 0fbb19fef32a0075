/*
 * Converts between UTF-8 and UTF-16 with two calls per text: the first, given no buffer, returns
 * the length needed, and the second fills a string of that size.
 */
#include "WinText.h"

#include "WinApi.h"

#include <climits>

// Invalid UTF-8 becomes U+FFFD, as the Qt backend shows it.
std::wstring ToWide(const String& Text) {
    if (Text.empty() || Text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(Text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, Text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), size, wide.data(), length);
    return wide;
}

String FromWide(const wchar_t* Text, std::size_t Length) {
    // The Windows call takes an int length and fails on zero, so both cases give an empty string.
    // An explicit length also lets embedded nulls through.
    if (Length == 0 || Length > INT_MAX)
        return {};
    const int size = static_cast<int>(Length);
    const int length = WideCharToMultiByte(CP_UTF8, 0, Text, size, nullptr, 0, nullptr, nullptr);
    String text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text, size, text.data(), length, nullptr, nullptr);
    return text;
}

String FromWide(const std::wstring& Text) {
    return FromWide(Text.data(), Text.size());
}
