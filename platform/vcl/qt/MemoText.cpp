/*
 * Turns positions in the memo's text into lines and back without counting from the start each
 * time. CatchUp adds up the new lines' lengths, each with one for its break, and marks the running
 * total at every MarkLines-th line; the lookups walk back from a mark or from the end. Totals may
 * include lines since gone, so a position in the held text is the difference of two totals.
 * CatchUp must run after the lines change and before any lookup.
 */
#include "MemoText.h"

#include <algorithm>
#include <climits>

int Utf16Length(std::string_view Line) {
    const bool ascii = std::all_of(Line.begin(), Line.end(),
                                   [](char C) { return static_cast<unsigned char>(C) < 0x80; });
    // ASCII takes one UTF-16 unit a byte and needs no decoding; other text is decoded as in
    // TextOf, so that counts and text agree.
    if (ascii)
        return static_cast<int>(std::min<std::size_t>(Line.size(), INT_MAX));
    return static_cast<int>(
        QString::fromUtf8(Line.data(), static_cast<qsizetype>(Line.size())).size());
}

namespace {

QString TextOf(std::string_view Line) {
    return QString::fromUtf8(Line.data(), static_cast<qsizetype>(Line.size()));
}

int ClampToInt(std::int64_t Value) {
    return static_cast<int>(std::clamp<std::int64_t>(Value, 0, INT_MAX));
}

} // namespace

void TMemoText::CatchUp(const TMemoLines& Lines, bool Replaced) {
    const std::int64_t gone = Lines.Gone();
    const std::int64_t end = gone + Lines.Count();
    if (Replaced || end < FCounted) {
        FCounted = gone;
        FTotal = 0;
        FMarks.clear();
    }
    // Lines that came and went between two looks were never counted; nothing is asked of them.
    FCounted = std::max(FCounted, gone);
    // Lookups walk back from a mark at or past the line they want, so marks before the first held
    // line are of no use.
    while (!FMarks.empty() && FFirstMark * MarkLines < gone) {
        FMarks.pop_front();
        ++FFirstMark;
    }
    for (std::int64_t number = FCounted; number < end; ++number) {
        if (number % MarkLines == 0) {
            // The marks may have been cleared or all dropped above, so the front one's number is
            // set anew.
            if (FMarks.empty())
                FFirstMark = number / MarkLines;
            FMarks.push_back(FTotal);
        }
        FTotal += Utf16Length(Lines.Line(static_cast<int>(number - gone))) + 1;
    }
    FCounted = end;
}

std::int64_t TMemoText::OfHeldLines(const TMemoLines& Lines, std::int64_t From,
                                    std::int64_t To) const {
    std::int64_t characters = 0;
    for (std::int64_t number = From; number < To; ++number)
        characters += Utf16Length(Lines.Line(static_cast<int>(number - Lines.Gone()))) + 1;
    return characters;
}

std::int64_t TMemoText::Before(const TMemoLines& Lines, std::int64_t Number) const {
    // Back from the first mark at or past Number, or from the end.
    const std::int64_t mark = (Number + MarkLines - 1) / MarkLines - FFirstMark;
    if (mark >= 0 && mark < static_cast<std::int64_t>(FMarks.size()))
        return FMarks[mark] - OfHeldLines(Lines, Number, (FFirstMark + mark) * MarkLines);
    return FTotal - OfHeldLines(Lines, Number, FCounted);
}

int TMemoText::Length(const TMemoLines& Lines) const {
    if (Lines.Count() == 0)
        return 0;
    return ClampToInt(FTotal - Before(Lines, Lines.Gone()) - 1); // no break after the last line
}

int TMemoText::LineStart(const TMemoLines& Lines, int Index) const {
    return ClampToInt(Before(Lines, Lines.Gone() + Index) - Before(Lines, Lines.Gone()));
}

int TMemoText::LineAt(const TMemoLines& Lines, int Position) const {
    if (Lines.Count() == 0)
        return -1;
    const std::int64_t gone = Lines.Gone();
    const std::int64_t at = Before(Lines, gone) + std::max(Position, 0);
    // Back from the first mark past the position, or from the end, to the line that starts at or
    // before it.
    const auto mark = std::upper_bound(FMarks.begin(), FMarks.end(), at);
    std::int64_t number = FCounted;
    std::int64_t start = FTotal;
    if (mark != FMarks.end()) {
        number = (FFirstMark + (mark - FMarks.begin())) * MarkLines;
        start = *mark;
    }
    while (number > gone) {
        --number;
        start -= Utf16Length(Lines.Line(static_cast<int>(number - gone))) + 1;
        // A break belongs to the line it ends: with "ab" and "cd", position 2 gives index 0 and
        // position 3 index 1. A position past the end gives the last line.
        if (start <= at)
            break;
    }
    return static_cast<int>(number - gone);
}

QString TMemoText::Text(const TMemoLines& Lines, int Start, int End) const {
    const int length = Length(Lines);
    Start = std::max(Start, 0);
    // A negative End means the end of the text.
    End = End < 0 ? length : std::min(End, length);
    QString text;
    if (Start >= End)
        return text;
    int index = LineAt(Lines, Start);
    for (int at = LineStart(Lines, index); at < End && index < Lines.Count(); ++index) {
        QString piece = TextOf(Lines.Line(index));
        if (index + 1 < Lines.Count())
            piece += u'\n';
        // Only the first piece can lose its front and only the last its tail: from 1 to 4 in "ab"
        // and "cd" takes "b" with its break, then "c".
        const int from = std::max(Start - at, 0);
        const int to = std::min<qsizetype>(End - at, piece.size());
        text += QStringView(piece).mid(from, to - from);
        at += static_cast<int>(piece.size());
    }
    return text;
}
