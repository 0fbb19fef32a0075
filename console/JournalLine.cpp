/*
 * Finds the journal's line in comm.ini and judges whether its path can be used. The search accepts
 * blanks around the key so that a line nearly right is still found; RefusalOf then applies the
 * strict rule and words the reason. The first line found ends the search even when it is refused,
 * so a later one is not used in its place.
 */
#include "JournalLine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// An index from 0: the search begins at the fourth line.
constexpr int FirstLineAfterTheSettings = 3;
constexpr const char* Key = "journal";

bool IsBlank(char C) {
    return C == ' ';
}

String WithoutBlanksAround(const String& Text) {
    const auto first = std::find_if_not(Text.begin(), Text.end(), IsBlank);
    // base() of the reverse search is one past the last character that is not blank. In a text of
    // blanks only, first is the end and last the beginning, so the test below gives an empty
    // string.
    const auto last = std::find_if_not(Text.rbegin(), Text.rend(), IsBlank).base();
    return first < last ? String(first, last) : String();
}

bool IsKey(const String& Text) {
    const String key(Key);
    return Text.size() == key.size() &&
           std::equal(key.begin(), key.end(), Text.begin(), [](char K, char C) {
               // Only the text's character is lowered, so Key must stay in lower case. The cast is
               // needed because std::tolower is undefined for negative values.
               return K == std::tolower(static_cast<unsigned char>(C));
           });
}

bool IsQuote(char C) {
    return C == '"' || C == '\'';
}

// Why the journal's line, its key and its path as written, names no usable path; empty when it
// does.
String RefusalOf(const String& KeyAsWritten, const String& Written) {
    if (!IsKey(KeyAsWritten))
        return "blanks around \"Journal\" or \"=\"";
    // Must come before the tests below, since front() and back() need at least one character.
    if (WithoutBlanksAround(Written).empty())
        return Written.empty() ? "no path after \"Journal=\"" : "a path of blanks only";
    if (IsBlank(Written.front()) || IsBlank(Written.back()))
        return "blanks before or after the path";
    if (IsQuote(Written.front()) || IsQuote(Written.back()))
        return "quotes around the path";
    return String();
}

} // namespace

const char* const JournalLineRule =
    "The journal's line is \"Journal=PATH\": the path is taken exactly as written after the "
    "\"=\", with no blanks around \"Journal\", the \"=\" or the path and no quotes around it; a "
    "relative path is taken from the console's folder.";

TJournalLine JournalLineOf(const TStrings& CommIni) {
    for (int i = FirstLineAfterTheSettings; i < CommIni.Count(); ++i) {
        const String line = CommIni.Strings(i);
        const std::size_t equals = line.find('=');
        if (equals == String::npos || !IsKey(WithoutBlanksAround(line.substr(0, equals))))
            continue;
        // Only the first "=" divides the line: "Journal=a=b" names the path "a=b".
        const String written = line.substr(equals + 1);
        const String refusal = RefusalOf(line.substr(0, equals), written);
        return {.Number = i + 1,
                .Line = line,
                .Written = written,
                .Path = refusal.empty() ? std::filesystem::absolute(written).string() : String(),
                .Refusal = refusal};
    }
    return {};
}
