/*
 * Lets the caption fitting measure with GDI: a metrics object over the window's font gives it the
 * pixel widths of single UTF-16 units and of whole runs, and lives just for that call.
 */
#include "ShownCaption.h"

#include "CaptionFit.h"
#include "FontMeasure.h"
#include "WinText.h"

namespace {

class TGdiCaptionMetrics : public TCaptionMetrics {
public:
    explicit TGdiCaptionMetrics(HFONT Font) : FMeasure(Font) {}

    double CharacterAdvance(char16_t Character) const override {
        const wchar_t character = Character;
        return FMeasure.Extent({&character, 1}).cx;
    }
    double TextWidth(const String& Run) const override { return FMeasure.Extent(ToWide(Run)).cx; }

private:
    TFontMeasure FMeasure;
};

} // namespace

std::size_t ShownCaptionLength(const String& Caption, HFONT Font, int Width) {
    return ShownCaptionLength(Caption, TGdiCaptionMetrics(Font), Width);
}
