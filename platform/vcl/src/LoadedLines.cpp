/*
 * Reads a file, splits it into a capped store of lines and, when asked, rebuilds the text from
 * that store.
 */
#include "LoadedLines.h"

#include "LineBreaks.h"

namespace {

String TextOf(const TMemoLines& Lines) {
    std::size_t size = 0;
    for (int i = 0; i < Lines.Count(); ++i)
        size += Lines.Line(i).size() + 2;
    String text;
    text.reserve(size);
    for (int i = 0; i < Lines.Count(); ++i) {
        text += Lines.Line(i);
        text += "\r\n";
    }
    return text;
}

} // namespace

TLoadedLines LoadLines(TTextFile& File, std::size_t MaxBytes, bool WithText,
                       const std::function<bool()>& GoOn) {
    TLoadedLines loaded;
    const String text = File.Read(MaxBytes);
    const bool whole = ForEachLine(text, [&](std::string_view Line) {
        loaded.Lines.Add(Line);
        return GoOn();
    });
    // Lines dropped past the cap are missing from Text too; a load that GoOn stopped leaves it
    // empty.
    if (whole && WithText)
        loaded.Text = TextOf(loaded.Lines);
    return loaded;
}
