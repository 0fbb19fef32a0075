/*
 * Steps a fixed-point position along the source and takes its whole part for each destination
 * pixel.
 */
#include "StretchMap.h"

#include <cmath>
#include <cstdint>

std::vector<int> StretchMap(int SourceLength, int DestLength, int First, int Count) {
    constexpr double Unit = 65536.0;
    const double scale = static_cast<double>(SourceLength) / DestLength;
    const auto step = static_cast<std::int64_t>(scale * Unit);
    // With 2 source pixels shown on 4 and First 0, positions start at 16383 and step by 32768,
    // giving 0, 0, 1, 1.
    std::int64_t position = static_cast<std::int64_t>(std::ceil((First + 0.5) * scale * Unit)) - 1;
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(Count > 0 ? Count : 0));
    for (int i = 0; i < Count; ++i, position += step) {
        const auto index = static_cast<int>(position >> 16);
        indices.push_back(index < SourceLength ? index : SourceLength - 1);
    }
    return indices;
}
