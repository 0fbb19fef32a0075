// The digit panels whose pixels the Windows build must show as the Linux build does: the
// console's three panels (lengths 3, 5 and 8 on the strip's own face colour) and panels of other
// values, bevels, margins, colours and strip sizes. The Linux program ba-panel-references
// renders each row with the Qt backend into <Name>.bmp; the Windows test renders the same rows
// with the Win32 backend and compares every pixel.
#pragma once

#include "DigitsPanel.h"

#include <cstdint>

struct PanelRow {
    const char* Name;
    TDigitsLength Length;
    std::int64_t Value;
    TBevelCut Outer = bvRaised;
    TBevelCut Inner = bvLowered;
    std::uint8_t BevelWidth = 2;
    std::uint8_t Margin = 2;
    TColor Color = PaletteRelative; // the strip's own face colour, as the layout sets it
    int StripWidth = 418;           // the committed strip's size; another size is a stretched copy
    int StripHeight = 53;
};

inline const PanelRow PanelRows[] = {
    {"CountAtStart", 3, 0},
    {"CountOfSeven", 3, 7},
    {"EscrowOfAHundredAndTwenty", 5, 120},
    {"EscrowFull", 5, 69001},
    {"CreditTotal", 8, 12345678},
    {"CreditTotalTurnedOver", 8, 123456789},
    {"NinesInReversedBevels", 8, 99999999, bvLowered, bvRaised},
    {"NoBevels", 3, 45, bvNone, bvNone},
    {"BevelsOfNoWidth", 4, 1000, bvRaised, bvLowered, 0},
    {"SpaceBevelOfThree", 5, 42, bvSpace, bvNone, 3},
    {"NoMargin", 3, 908, bvRaised, bvLowered, 2, 0},
    {"RedFace", 3, 7, bvRaised, bvLowered, 2, 2, clRed},
    {"HalfSizeStrip", 5, 31415, bvRaised, bvLowered, 2, 2, PaletteRelative, 209, 27},
    {"GrownStrip", 4, 2718, bvRaised, bvLowered, 1, 3, PaletteRelative, 627, 80},
    {"OneDigitOddStrip", 1, 6, bvRaised, bvLowered, 2, 2, clWhite, 300, 41},
};

// The strip a row's panel shows: the committed one, or a stretched copy of it.
inline void MakeRowStrip(const PanelRow& Row, const TBitmap& Committed, TBitmap& Strip) {
    if (Row.StripWidth == Committed.Width() && Row.StripHeight == Committed.Height()) {
        Strip.Assign(Committed);
        return;
    }
    Strip.SetSize(Row.StripWidth, Row.StripHeight);
    Strip.Canvas()->CopyRect(Rect(0, 0, Row.StripWidth, Row.StripHeight), Committed.Canvas(),
                             Rect(0, 0, Committed.Width(), Committed.Height()));
}

// Sets Panel up as Row says, at (Left, Top) of its parent.
inline void SetUpPanel(TDigitsPanel& Panel, const PanelRow& Row, const TBitmap& Strip, int Left,
                       int Top) {
    Panel.SetDigits(&Strip);
    Panel.SetLength(Row.Length);
    Panel.SetBevelOuter(Row.Outer);
    Panel.SetBevelInner(Row.Inner);
    Panel.SetBevelWidth(Row.BevelWidth);
    Panel.SetMargin(Row.Margin);
    Panel.SetColor(Row.Color);
    Panel.SetValue(Row.Value);
    Panel.SetLeft(Left);
    Panel.SetTop(Top);
}
