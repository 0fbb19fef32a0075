/*
 * Fills and copies after cutting the rectangles to the arrays, so the row loops need no bounds
 * checks of their own. A copy clips its source, takes the same share off the destination and clips
 * that to the surface. It then looks up, for each shown row and column, the source pixel to take.
 */
#include "PixelDrawing.h"

#include "StretchMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Rectangles that do not meet give a negative width or height, which IsEmpty counts as empty.
TRect Intersect(const TRect& A, const TRect& B) {
    return {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
}

bool IsEmpty(const TRect& Rect) {
    return Rect.Width() <= 0 || Rect.Height() <= 0;
}

// The part of Dest that shows the part of Source inside Bounds, in proportion.
TRect ShareOfDest(const TRect& Dest, const TRect& Source, const TRect& Shown) {
    // Divides by Source's size, so the caller must have ruled out an empty Source. With Source
    // 0..10, Dest 0..20 and 2..10 shown, the scale is 2 and the share is 4..20.
    const double sx = static_cast<double>(Dest.Width()) / Source.Width();
    const double sy = static_cast<double>(Dest.Height()) / Source.Height();
    const auto along = [](int DestStart, double Scale, int Offset) {
        return DestStart + static_cast<int>(std::lround(Offset * Scale));
    };
    return {along(Dest.Left, sx, Shown.Left - Source.Left),
            along(Dest.Top, sy, Shown.Top - Source.Top),
            along(Dest.Left, sx, Shown.Right - Source.Left),
            along(Dest.Top, sy, Shown.Bottom - Source.Top)};
}

// A copy of the Source rectangle of Image, for a copy onto the array it comes from.
struct TSourceCopy {
    // View points into Words. Moving the struct hands the buffer over and keeps View valid;
    // copying it would leave View on the other struct's words.
    std::vector<std::uint32_t> Words;
    TPixelView View;
};

TSourceCopy CopyOut(const TPixelView& Image, const TRect& Source) {
    TSourceCopy copy;
    for (int y = Source.Top; y < Source.Bottom; ++y)
        copy.Words.insert(copy.Words.end(), Image.Row(y) + Source.Left,
                          Image.Row(y) + Source.Right);
    copy.View = {copy.Words.data(), Source.Width(), Source.Height(), Source.Width()};
    return copy;
}

} // namespace

void FillPixels(const TPixelSurface& Surface, const TRect& Rect, std::uint32_t Pixel) {
    const TRect shown = Intersect(Rect, {0, 0, Surface.Width, Surface.Height});
    if (IsEmpty(shown))
        return;
    for (int y = shown.Top; y < shown.Bottom; ++y)
        std::fill(Surface.Row(y) + shown.Left, Surface.Row(y) + shown.Right, Pixel);
}

void CopyPixels(const TPixelSurface& Surface, const TRect& Dest, const TPixelView& Image,
                const TRect& Source) {
    if (IsEmpty(Dest) || IsEmpty(Source))
        return;
    TRect source = Intersect(Source, {0, 0, Image.Width, Image.Height});
    if (IsEmpty(source))
        return;
    const TRect dest = source == Source ? Dest : ShareOfDest(Dest, Source, source);
    const TRect shown = Intersect(dest, {0, 0, Surface.Width, Surface.Height});
    if (IsEmpty(shown))
        return;
    TSourceCopy copy;
    TPixelView from = Image;
    // Within one array, rows already written could be read again as source, so the pixels are
    // copied out first and source is counted from the copy's corner.
    if (Image.Bits == Surface.Bits) {
        copy = CopyOut(Image, source);
        from = copy.View;
        source = {0, 0, source.Width(), source.Height()};
    }
    const std::vector<int> columns =
        StretchMap(source.Width(), dest.Width(), shown.Left - dest.Left, shown.Width());
    const std::vector<int> rows =
        StretchMap(source.Height(), dest.Height(), shown.Top - dest.Top, shown.Height());
    for (int y = 0; y < shown.Height(); ++y) {
        const std::uint32_t* in = from.Row(source.Top + rows[y]) + source.Left;
        std::uint32_t* out = Surface.Row(shown.Top + y) + shown.Left;
        for (int x = 0; x < shown.Width(); ++x)
            out[x] = in[columns[x]] | 0xFF000000u;
    }
}
