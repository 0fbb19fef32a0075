#include "CaptionFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// Characters kept past the run that fills the width: shaping joins, kerns and places marks over a
// few neighbouring characters, so the glyphs at the edge look as in the whole caption.
constexpr std::size_t MarginCharacters = 16;

// The narrowest characters of the usual fonts; the narrowest of them in the control's font says
// how many characters a width can hold at most.
constexpr std::u16string_view NarrowCharacters = u" !'(),-./:;I[]fijlrt|";

double NarrowestAdvance(const TCaptionMetrics& Metrics) {
    double narrowest = std::numeric_limits<double>::max();
    for (char16_t c : NarrowCharacters)
        narrowest = std::min(narrowest, Metrics.CharacterAdvance(c));
    return std::max(narrowest, 1.0);
}

bool IsContinuationByte(char Byte) {
    return (static_cast<unsigned char>(Byte) & 0xC0) == 0x80;
}

// The offset in Text just past its first Count characters, or Text's size when it has no more.
std::size_t OffsetAfterCharacters(const String& Text, std::size_t Count) {
    std::size_t offset = 0;
    for (; Count > 0 && offset < Text.size(); --Count) {
        ++offset; // the character's first byte, then the bytes that continue it
        while (offset < Text.size() && IsContinuationByte(Text[offset]))
            ++offset;
    }
    return offset;
}

} // namespace

std::size_t ShownCaptionLength(const String& Caption, const TCaptionMetrics& Metrics, int Width) {
    if (Caption.size() <= MarginCharacters) // a caption this short is shown whole in any case
        return Caption.size();
    const int width = std::max(0, Width);
    // Characters narrower than the narrowest of the usual ones (marks, joiners, tight kerning)
    // leave a run short of the width; it doubles until it fills it.
    auto fitting = static_cast<std::size_t>(std::ceil(width / NarrowestAdvance(Metrics)));
    for (;; fitting *= 2) {
        const std::size_t shown = OffsetAfterCharacters(Caption, fitting + MarginCharacters);
        if (shown == Caption.size())
            return shown;
        const String run = Caption.substr(0, OffsetAfterCharacters(Caption, fitting));
        if (Metrics.TextWidth(run) >= width)
            return shown;
    }
}
