/*
 * Moves text into and out of string lists: loading reads and decodes a file, splits it and hands
 * the lines to Assign, and Text joins them again.
 */
#include "vcl/Classes.h"
#include "vcl/LastingLine.h"
#include "vcl/SysUtils.h"

#include "LineBreaks.h"
#include "NulCharacters.h"
#include "TextFile.h"

#include <string_view>

std::vector<String> SplitLines(const String& Text) {
    std::vector<String> lines;
    ForEachLine(Text, [&lines](std::string_view Line) {
        lines.emplace_back(Line);
        return true;
    });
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

// A NUL in the text read is one of the file's bytes kept: it stays in its line.
void TStrings::LoadFromFileUpTo(const String& FileName, std::size_t MaxBytes) {
    // The file is read before Assign runs, so a failed read raises with the list unchanged.
    Assign(SplitLinesKeepingNuls(ReadTextFile(FileName, MaxBytes, FFileBytes)));
}

String TStrings::Text() const {
    String text;
    // The last line gets a line break too: "a" and "b" give "a\r\nb\r\n", an empty list an empty
    // string.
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
