#include "NulCharacters.h"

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

TNulLines ReplaceNuls(String& Text) {
    TNulLines held;
    const auto nuls = static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\0'));
    if (nuls == 0)
        return held;
    String replaced;
    replaced.reserve(Text.size() + nuls * (Replacement.size() - 1));
    int line = 1;
    int lastHeld = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '\0') {
            replaced += Text[i];
            line += EndsLine(Text, i) ? 1 : 0;
            continue;
        }
        replaced += Replacement;
        if (line == lastHeld)
            continue;
        lastHeld = line;
        if (held.Count++ == 0)
            held.First = line;
    }
    Text = std::move(replaced);
    return held;
}
