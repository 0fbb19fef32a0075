// Colours, fonts, canvases and bitmaps of the platform.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Types.h"

#include <cstdint>

// A VCL colour: 0x00BBGGRR; 0x02BBGGRR is a palette-relative RGB value (shown as that RGB);
// 0x80000000 | index names a system colour (clBtnFace and friends).
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010);
constexpr TColor clBtnHighlight = static_cast<TColor>(0x80000014);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
constexpr TColor clWindow = static_cast<TColor>(0x80000005);
constexpr TColor PaletteRelative = 0x02000000;

// The plain 0x00BBGGRR value that a colour shows as: system colours resolve to the platform's
// palette, palette-relative values drop their marker.
std::uint32_t ColorToRGB(TColor Color);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;

// A font description. Height < 0 is the character height in pixels (as VCL stores it).
class TFont : public TObject {
public:
    String Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; Changed(); }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; Changed(); }
    int Charset() const { return FCharset; }
    void SetCharset(int Value) { FCharset = Value; Changed(); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; Changed(); }
    unsigned Style() const { return FStyle; } // bit (1 << TFontStyle)
    void SetStyle(unsigned Value) { FStyle = Value; Changed(); }
    void Assign(const TFont& Source);

    TNotifyEvent OnChange;

private:
    void Changed()
    {
        if (OnChange)
            OnChange(this);
    }

    String FName = "Tahoma";
    int FHeight = -11;
    int FCharset = DEFAULT_CHARSET;
    TColor FColor = clWindowText;
    unsigned FStyle = 0;
};
