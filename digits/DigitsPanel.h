// TDigitsPanel: a self-sizing LED-style counter that shows the last Length digits of a whole
// number as cells copied from a glyph strip, inside a double 3-D bevel.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Graphics.h"

#include <cstdint>
#include <memory>
#include <optional>

// The number of digits a panel shows, 1 to 8.
using TDigitsLength = std::uint8_t;
constexpr TDigitsLength MinDigitsLength = 1;
constexpr TDigitsLength MaxDigitsLength = 8;

class TDigitsPanel : public TGraphicControl {
public:
    explicit TDigitsPanel(TComponent* AOwner);
    ~TDigitsPanel() override;

    // Width and height are ignored: the size always follows from the strip's cell size, Length,
    // Margin and the bevels.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // The glyph strip: eleven cells side by side, the digits 0 to 9 and a blank cell. A null
    // image is ignored; any other is copied into the panel's own strip.
    TBitmap* Digits() const { return FDigits.get(); }
    void SetDigits(const TBitmap* Value);
    std::uint16_t CellWidth() const { return FCellWidth; }
    std::uint16_t CellHeight() const { return FCellHeight; }

    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    std::uint8_t BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(std::uint8_t Value);
    // The face colour; a new strip sets it to the strip's bottom-left colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TDigitsLength Length() const { return FLength; }
    // Clamped to 1..8; the value is reduced again, so the panel keeps showing its last digits.
    void SetLength(TDigitsLength Value);
    std::uint8_t Margin() const { return FMargin; }
    void SetMargin(std::uint8_t Value);
    int Value() const { return FValue; }
    // Keeps the last Length decimal digits of the magnitude of Value. It takes 64 bits so that a
    // sum of two values reaches the panel whole.
    void SetValue(std::int64_t Value);

    // Runs after every change of the strip: derives the cell size and the face colour.
    void DigitsChanged(TObject* Sender);

    // The number shown, for a screen reader: the value, at most Length digits.
    std::optional<TShownNumber> ShownNumber() const override;

protected:
    void Paint() override;

private:
    void ApplySizingRule() { SetBounds(Left(), Top(), Width(), Height()); }
    int FrameWidth() const;
    void PaintCells(TRect Face);

    std::unique_ptr<TBitmap> FDigits;
    std::uint16_t FCellWidth = 0;
    std::uint16_t FCellHeight = 0;
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvLowered;
    std::uint8_t FBevelWidth = 2;
    TColor FColor = clBlack;
    TDigitsLength FLength = 4;
    std::uint8_t FMargin = 2;
    int FValue = 0;
};
