/*
 * Measures text on a memory device context that holds the font for the object's lifetime, so no
 * window is needed; the destructor puts the former font back before it deletes the context.
 */
#include "FontMeasure.h"

#include <algorithm>
#include <climits>

TFontMeasure::TFontMeasure(HFONT Font) : FContext(CreateCompatibleDC(nullptr)) {
    if (Font)
        FFormerFont = SelectObject(FContext, Font);
}

TFontMeasure::~TFontMeasure() {
    if (FFormerFont)
        SelectObject(FContext, FFormerFont);
    DeleteDC(FContext);
}

SIZE TFontMeasure::Extent(std::wstring_view Text) const {
    // Empty text keeps this size: no width, but the height of one line.
    SIZE size{0, LineHeight()};
    if (!Text.empty())
        GetTextExtentPoint32W(FContext, Text.data(),
                              static_cast<int>(std::min<std::size_t>(Text.size(), INT_MAX)), &size);
    return size;
}

int TFontMeasure::LineHeight() const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(FContext, &metrics);
    return metrics.tmHeight;
}
