#include "vcl/Graphics.h"

std::uint32_t ColorToRGB(TColor Color) {
    const auto value = static_cast<std::uint32_t>(Color);
    if (value & 0x80000000u) {
        // The system colours in their usual desktop values (0x00BBGGRR).
        switch (value & 0xFFu) {
        case 0x05:
            return 0xFFFFFF; // window
        case 0x08:
            return 0x000000; // window text
        case 0x0F:
            return 0xF0F0F0; // button face
        case 0x10:
            return 0xA0A0A0; // button shadow
        case 0x14:
            return 0xFFFFFF; // button highlight
        default:
            return 0x000000;
        }
    }
    return value & 0x00FFFFFFu;
}

void TFont::Assign(const TFont& Source) {
    FName = Source.FName;
    FHeight = Source.FHeight;
    FCharset = Source.FCharset;
    FColor = Source.FColor;
    FStyle = Source.FStyle;
    Changed();
}
