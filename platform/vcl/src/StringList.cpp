#include "vcl/Classes.h"
#include "vcl/LastingLine.h"
#include "vcl/SysUtils.h"

#include "TextFile.h"

#include <algorithm>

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

void TStrings::Add(const TLastingLine& Line) {
    Add(Line.Text());
}

void TStrings::SetText(const String& Text) {
    Assign(SplitLines(Text));
}

void TStrings::LoadFromFile(const String& FileName) {
    LoadFromFileUpTo(FileName, FileSizeLimit);
}

void TStrings::LoadFromFileUpTo(const String& FileName, std::size_t MaxBytes) {
    SetText(ReadTextFile(FileName, MaxBytes));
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
