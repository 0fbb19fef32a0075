/*
 * Looks colours up in a table that starts with the palette's own entries and takes in each new
 * colour with its nearest entry, so the linear search runs once per distinct colour.
 */
#include "PaletteIndex.h"

#include "PixelSurface.h"

#include <limits>

namespace {

int Channel(std::uint32_t Rgb, int Shift) {
    return static_cast<int>((Rgb >> Shift) & 0xFF);
}

} // namespace

TPaletteIndex::TPaletteIndex(const std::vector<TColor>& Palette) {
    for (TColor color : Palette)
        FEntries.push_back(ToPixel(color) & 0xFFFFFF);
    // Runs backwards so that the lowest index of a repeated colour is written last and stays:
    // entries 2 and 5 alike give 2.
    for (int i = static_cast<int>(FEntries.size()) - 1; i >= 0; --i)
        FKnown[FEntries[i]] = static_cast<std::uint8_t>(i);
}

std::uint8_t TPaletteIndex::IndexOf(std::uint32_t Pixel) {
    const std::uint32_t rgb = Pixel & 0xFFFFFF;
    const auto found = FKnown.find(rgb);
    if (found != FKnown.end())
        return found->second;
    const std::uint8_t index = Nearest(rgb);
    FKnown[rgb] = index;
    return index;
}

std::uint8_t TPaletteIndex::Nearest(std::uint32_t Rgb) const {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < static_cast<int>(FEntries.size()); ++i) {
        int distance = 0;
        for (int shift : {16, 8, 0}) {
            const int d = Channel(FEntries[i], shift) - Channel(Rgb, shift);
            distance += d * d;
        }
        // Strictly less, so of two entries equally far away the lower index is kept.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}
