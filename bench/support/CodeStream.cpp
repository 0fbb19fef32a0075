/*
 * Builds the alternating stream and counts, from the codes alone, what they call for.
 */
#include "CodeStream.h"

#include <algorithm>

namespace {

constexpr std::uint8_t Report2F = 0x2F;
constexpr std::uint8_t PowerUp = 0x80;

} // namespace

Bytes LoggedCodes(std::size_t Count) {
    Bytes codes(Count);
    for (std::size_t i = 0; i < Count; ++i)
        codes[i] = i % 2 == 0 ? Report2F : PowerUp;
    return codes;
}

std::size_t AnswersTo(const Bytes& Codes) {
    return static_cast<std::size_t>(std::count(Codes.begin(), Codes.end(), PowerUp));
}

std::size_t LinesFor(const Bytes& Codes) {
    // Five codes from LoggedCodes hold two 0x80, so 5 + 2 = 7 lines.
    return Codes.size() + AnswersTo(Codes);
}
