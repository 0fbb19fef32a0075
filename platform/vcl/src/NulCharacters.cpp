#include "NulCharacters.h"

#include "LineBreaks.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// Whether the character at Index ends its line: a LF, or a CR that no LF follows.
bool EndsLine(const String& Text, std::size_t Index) {
    return Text[Index] == '\n' ||
           (Text[Index] == '\r' && (Index + 1 == Text.size() || Text[Index + 1] != '\n'));
}

} // namespace

TNulLines NulLinesOf(const String& Text) {
    TNulLines held;
    if (Text.find('\0') == String::npos)
        return held;
    int line = 1;
    int lastHeld = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '\0') {
            line += EndsLine(Text, i) ? 1 : 0;
            continue;
        }
        if (line == lastHeld)
            continue;
        lastHeld = line;
        if (held.Count++ == 0)
            held.First = line;
    }
    return held;
}

TNulLines ReplaceNuls(String& Text) {
    const TNulLines held = NulLinesOf(Text);
    if (held.Count == 0)
        return held;
    const auto nuls = static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\0'));
    String replaced;
    replaced.reserve(Text.size() + nuls * (Replacement.size() - 1));
    for (const char c : Text) {
        if (c == '\0')
            replaced += Replacement;
        else
            replaced += c;
    }
    Text = std::move(replaced);
    return held;
}

std::vector<String> SplitLinesKeepingNuls(const String& Text) {
    // In a copy, each NUL stands as a blank, which breaks no line: its lines lie where Text's do.
    String blanked;
    std::string_view split = Text;
    if (Text.find('\0') != String::npos) {
        blanked = Text;
        std::replace(blanked.begin(), blanked.end(), '\0', ' ');
        split = blanked;
    }
    std::vector<String> lines;
    ForEachLine(split, [&](std::string_view Line) {
        lines.emplace_back(Text, static_cast<std::size_t>(Line.data() - split.data()), Line.size());
        return true;
    });
    return lines;
}
