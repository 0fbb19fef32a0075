// Positions in a memo's text as a screen reader counts them: the store's lines one after another
// in UTF-16 code units, each but the last followed by a line break. A running count of characters
// at every 1024th line lets a position, or the line that holds one, be found by looking at no more
// than about a thousand lines, however many the store holds; text is made only for the range asked.
// Lines that came since the last look are counted at the next one, so the count costs nothing
// until a screen reader asks, and then about as much as the lines added; lines that go from the
// front cost nothing.
#pragma once

#include "MemoLines.h"

#include <QString>

#include <cstdint>
#include <deque>

class TMemoText {
public:
    // Counts the lines that Lines gained since the last look; Replaced says that Lines holds new
    // lines altogether (a Clear, a load), so that everything is counted anew.
    void CatchUp(const TMemoLines& Lines, bool Replaced);

    // After a CatchUp with the same lines. The characters of the whole text.
    int Length(const TMemoLines& Lines) const;
    // Where line Index begins, 0 to Count() - 1; Count() gives the text's end.
    int LineStart(const TMemoLines& Lines, int Index) const;
    // The line that holds Position, the break at its end included; the last line for the end.
    // -1 when there are no lines.
    int LineAt(const TMemoLines& Lines, int Position) const;
    // The text from Start up to End, both clamped to the text; an End of -1 is the text's end.
    QString Text(const TMemoLines& Lines, int Start, int End) const;

private:
    static constexpr int MarkLines = 1024;

    // The characters, breaks included, of the lines counted before line Number (numbered as
    // Gone() + index); Number is from Gone() to the end.
    std::int64_t Before(const TMemoLines& Lines, std::int64_t Number) const;
    std::int64_t OfHeldLines(const TMemoLines& Lines, std::int64_t From, std::int64_t To) const;

    // The lines counted so far end at line FCounted, and FTotal characters come before it.
    std::int64_t FCounted = 0;
    std::int64_t FTotal = 0;
    // FMarks[k]: the characters before line (FFirstMark + k) * MarkLines, for the marks at or
    // past the store's first line.
    std::deque<std::int64_t> FMarks;
    std::int64_t FFirstMark = 0;
};

// The characters of Line in UTF-16 code units, as the view shows it.
int Utf16Length(std::string_view Line);
