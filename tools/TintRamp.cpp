#include "TintRamp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glyphs {

namespace {

constexpr int FirstTint = 2;
constexpr int TintCount = 197;
constexpr int PaletteSize = 256;

// A tint: red and blue equal (its grey part), green above them.
struct TTint {
    double Grey;
    double Green;
};

struct TKey {
    double Tone;
    TTint Tint;
};

// The ramp runs through these tints in rising order of grey, so the palette is sorted by it.
constexpr std::array<TKey, 4> Keys = {{
    {-1.0, {0x31, 0x84}}, // deep shadow
    {0.0, {0x42, 0xE7}},  // the core of a lit segment
    {0.5, {0x75, 0xC1}},  // the rim
    {1.0, {0xE7, 0xEF}},  // highlight
}};

double Distance(const TTint& From, const TTint& To) {
    return std::hypot(To.Grey - From.Grey, To.Green - From.Green);
}

double PathLength() {
    double length = 0;
    for (std::size_t i = 1; i < Keys.size(); ++i)
        length += Distance(Keys[i - 1].Tint, Keys[i].Tint);
    return length;
}

// The tint at Along, measured along the path from the first key.
TColor TintAt(double Along) {
    std::size_t i = 1;
    for (; i + 1 < Keys.size() && Along > Distance(Keys[i - 1].Tint, Keys[i].Tint); ++i)
        Along -= Distance(Keys[i - 1].Tint, Keys[i].Tint);
    const TTint& from = Keys[i - 1].Tint;
    const TTint& to = Keys[i].Tint;
    const double t = std::clamp(Along / Distance(from, to), 0.0, 1.0);
    const auto grey = static_cast<int>(std::lround(from.Grey + (to.Grey - from.Grey) * t));
    const auto green = static_cast<int>(std::lround(from.Green + (to.Green - from.Green) * t));
    return grey | (green << 8) | (grey << 16);
}

// How far along the path a tone lies: piecewise linear between the keys.
double PathPosition(double Tone) {
    Tone = std::clamp(Tone, Keys.front().Tone, Keys.back().Tone);
    double along = 0;
    std::size_t i = 1;
    for (; i + 1 < Keys.size() && Tone > Keys[i].Tone; ++i)
        along += Distance(Keys[i - 1].Tint, Keys[i].Tint);
    const double share = (Tone - Keys[i - 1].Tone) / (Keys[i].Tone - Keys[i - 1].Tone);
    return along + Distance(Keys[i - 1].Tint, Keys[i].Tint) * share;
}

// The ramp entry nearest to a point on the path.
int RampEntry(double Along) {
    return static_cast<int>(std::lround(Along / PathLength() * (TintCount - 1)));
}

TColor RampTint(int Entry) {
    return TintAt(PathLength() * Entry / (TintCount - 1));
}

} // namespace

std::vector<TColor> StripPalette() {
    std::vector<TColor> palette(PaletteSize, clWhite);
    palette[0] = BackgroundColor;
    palette[1] = UnlitColor;
    for (int entry = 0; entry < TintCount; ++entry)
        palette[FirstTint + entry] = RampTint(entry);
    return palette;
}

TColor Tint(double Tone) {
    return RampTint(RampEntry(PathPosition(Tone)));
}

} // namespace glyphs
