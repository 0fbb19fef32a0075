// Measures text in a GDI font, as the control that has the font lays it out.
#pragma once

#include "WinApi.h"

#include <string_view>

class TFontMeasure {
public:
    // Font null: the system's font.
    explicit TFontMeasure(HFONT Font);
    ~TFontMeasure();
    TFontMeasure(const TFontMeasure&) = delete;
    TFontMeasure& operator=(const TFontMeasure&) = delete;

    // The width and height of Text laid out as one line.
    SIZE Extent(std::wstring_view Text) const;
    // The height of a line: ascent plus descent.
    int LineHeight() const;

private:
    HDC FContext;
    HGDIOBJ FFormerFont = nullptr;
};
