/*
 * Shows a whole number as cells copied from a strip bitmap and ties the control's size to that
 * strip, the digit count, the margin and the bevels. A change of the strip raises its OnChange,
 * which reaches DigitsChanged to derive the cell size and face colour. Setters that affect the
 * size go through ApplySizingRule into SetBounds, where the size is worked out. SetValue stores
 * the number already reduced to Length digits, and Paint later formats it into cells.
 */
#include "DigitsPanel.h"

#include "vcl/SysUtils.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int CellCount = 11;
constexpr int BlankCell = 10;

// 10 to the power Length, exactly, for every Length the panel admits.
constexpr std::int64_t PowersOfTen[MaxDigitsLength + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

struct TBevelColors {
    TColor TopLeft;
    TColor BottomRight;
};

TBevelColors BevelColors(TBevelCut Cut) {
    if (Cut == bvLowered)
        return {clBtnShadow, clBtnHighlight};
    return {clBtnHighlight, clBtnShadow};
}

// Rect is taken by reference because Frame3D insets it by Width, so the inner bevel and then the
// face land inside what is already drawn.
void DrawBevel(TCanvas* Canvas, TRect& Rect, TBevelCut Cut, int Width) {
    if (Cut == bvNone)
        return;
    const TBevelColors colors = BevelColors(Cut);
    Frame3D(Canvas, Rect, colors.TopLeft, colors.BottomRight, Width);
}

// Caps at 65535 before narrowing; a plain cast would turn 65536 into 0.
std::uint16_t ClampToCell(int Pixels) {
    return static_cast<std::uint16_t>(std::min(Pixels, 0xFFFF));
}

} // namespace

TDigitsPanel::TDigitsPanel(TComponent* AOwner)
    : TGraphicControl(AOwner), FDigits(std::make_unique<TBitmap>()) {
    SetControlStyle(ControlStyle() | csOpaque | csReplicatable);
    FDigits->OnChange = [this](TObject* Sender) { DigitsChanged(Sender); };
    ApplySizingRule();
}

TDigitsPanel::~TDigitsPanel() = default;

void TDigitsPanel::SetBounds(int ALeft, int ATop, int, int) {
    const int frame = FrameWidth();
    // With a strip of 110 by 16, Length 4, Margin 2 and two bevels of 2, the frame is 8, the width
    // 8 + 2 + 12 * 4 = 58 and the height 8 + 2 + 16 + 2 = 28.
    const int width = frame + FMargin + (FCellWidth + FMargin) * FLength;
    const int height = frame + FMargin + FCellHeight + FMargin;
    TGraphicControl::SetBounds(ALeft, ATop, width, height);
}

int TDigitsPanel::FrameWidth() const {
    // Each bevel other than bvNone takes its width on two opposite sides, and bvSpace counts as
    // well.
    const int bevels = (FBevelOuter != bvNone) + (FBevelInner != bvNone);
    return 2 * bevels * FBevelWidth;
}

void TDigitsPanel::SetDigits(const TBitmap* Value) {
    if (Value)
        FDigits->Assign(*Value);
}

void TDigitsPanel::DigitsChanged(TObject*) {
    // Whole division: a strip 115 wide gives cells of 10, and its last 5 columns are never copied.
    FCellWidth = ClampToCell(FDigits->Width() / CellCount);
    FCellHeight = ClampToCell(FDigits->Height());
    FColor = FDigits->TransparentColor();
    ApplySizingRule();
    Invalidate(); // new cells of the same size show at once too
}

void TDigitsPanel::SetBevelOuter(TBevelCut Value) {
    FBevelOuter = Value;
    ApplySizingRule();
    Invalidate();
}

void TDigitsPanel::SetBevelInner(TBevelCut Value) {
    FBevelInner = Value;
    ApplySizingRule();
    Invalidate();
}

void TDigitsPanel::SetBevelWidth(std::uint8_t Value) {
    FBevelWidth = Value;
    ApplySizingRule();
}

void TDigitsPanel::SetColor(TColor Value) {
    FColor = Value;
    Invalidate();
}

void TDigitsPanel::SetLength(TDigitsLength Value) {
    // FLength has to be set before SetValue, which reduces by the new length: 1234 cut to Length 2
    // becomes 34, and lengthening again does not bring the 12 back. The clamp also keeps FLength a
    // valid index into PowersOfTen.
    FLength = std::clamp(Value, MinDigitsLength, MaxDigitsLength);
    SetValue(FValue);
    ApplySizingRule();
}

void TDigitsPanel::SetMargin(std::uint8_t Value) {
    FMargin = Value;
    ApplySizingRule();
}

void TDigitsPanel::SetValue(std::int64_t Value) {
    // Negating as unsigned is defined even for the lowest 64-bit value, which has no positive
    // signed counterpart.
    const std::uint64_t magnitude =
        Value < 0 ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
    // 12345 at Length 4 leaves 2345; the largest remainder, 99999999, fits an int.
    const int shown =
        static_cast<int>(magnitude % static_cast<std::uint64_t>(PowersOfTen[FLength]));
    const bool changed = shown != FValue;
    FValue = shown;
    Invalidate();
    if (changed)
        ShownNumberChanged();
}

std::optional<TShownNumber> TDigitsPanel::ShownNumber() const {
    return TShownNumber{FValue, PowersOfTen[FLength] - 1};
}

void TDigitsPanel::Paint() {
    TRect face = ClientRect();
    DrawBevel(Canvas(), face, FBevelOuter, FBevelWidth);
    DrawBevel(Canvas(), face, FBevelInner, FBevelWidth);
    Canvas()->Brush()->SetColor(FColor);
    Canvas()->FillRect(face);
    PaintCells(face);
}

// One cell per character of the right-aligned number; blanks left of it show the blank cell.
void TDigitsPanel::PaintCells(TRect Face) {
    // Padding with blanks gives one character per cell: 42 at Length 4 picks cells 10, 10, 4 and
    // 2.
    const String text = Format("%*d", static_cast<int>(FLength), FValue);
    TRect cell = Rect(Face.Left + FMargin, Face.Top + FMargin, Face.Left + FMargin + FCellWidth,
                      Face.Top + FMargin + FCellHeight);
    for (char c : text) {
        const int k = c >= '0' && c <= '9' ? c - '0' : BlankCell;
        const TRect source = Rect(k * FCellWidth, 0, (k + 1) * FCellWidth, FCellHeight);
        Canvas()->CopyRect(cell, FDigits->Canvas(), source);
        cell.Left = cell.Right + FMargin;
        cell.Right = cell.Left + FCellWidth;
    }
}
