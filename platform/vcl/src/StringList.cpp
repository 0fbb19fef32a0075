#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

std::vector<String> SplitLines(const String& Text) {
    std::vector<String> lines;
    const std::size_t end = std::min(Text.find('\0'), Text.size());
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < end) {
        const char c = Text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(Text, start, i - start);
        i += (c == '\r' && i + 1 < end && Text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < end)
        lines.emplace_back(Text, start, end - start);
    return lines;
}

void TStrings::SetText(const String& Text) {
    Assign(SplitLines(Text));
}

namespace {

// The whole file; nothing when it cannot be opened or read. A folder opens but cannot be read.
std::optional<String> FileText(const String& FileName) {
    std::ifstream file(FileName, std::ios::binary);
    if (!file)
        return std::nullopt;
    try {
        return String((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt; // the stream buffer reports a failed read this way
    }
}

} // namespace

void TStrings::LoadFromFile(const String& FileName) {
    const std::optional<String> text = FileText(FileName);
    if (!text)
        throw EFOpenError(Format("Cannot open file %s", FileName.c_str()));
    SetText(*text);
}

String TStrings::Text() const {
    String text;
    for (int i = 0; i < Count(); ++i)
        text += Strings(i) + "\r\n";
    return text;
}

void TStrings::RaiseIndexError(int Index) {
    throw EStringListError(Format("List index out of bounds (%d)", Index));
}

String TStringList::Strings(int Index) const {
    if (Index < 0 || Index >= Count())
        RaiseIndexError(Index);
    return FLines[static_cast<std::size_t>(Index)];
}
