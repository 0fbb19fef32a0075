#include "ShownCells.h"

#include <vector>

namespace {

constexpr int CellWidth = 38;
constexpr int CellHeight = 53;
constexpr int BlankCell = 10;
// Two bevels of two pixels on each side, and a margin of two before, between and after the cells.
constexpr int Bevels = 4;
constexpr int Margin = 2;
constexpr int FirstCellOffset = Bevels + Margin;
constexpr int CellPitch = CellWidth + Margin;

// The glyph strip's cells: the digits 0 to 9, then the blank.
const std::vector<QImage>& StripCells() {
    static const std::vector<QImage> cells = [] {
        const QImage strip = QImage(BA_GLYPH_STRIP).convertToFormat(QImage::Format_RGB32);
        std::vector<QImage> result;
        for (int k = 0; k <= BlankCell; ++k)
            result.push_back(strip.copy(k * CellWidth, 0, CellWidth, CellHeight));
        return result;
    }();
    return cells;
}

char CellCharacter(const QImage& Cell) {
    for (int k = 0; k <= BlankCell; ++k)
        if (Cell == StripCells()[k])
            return k == BlankCell ? ' ' : static_cast<char>('0' + k);
    return '?';
}

} // namespace

std::string ShownCells(const QImage& Picture, int Left, int Top, int Width) {
    const QImage picture = Picture.convertToFormat(QImage::Format_RGB32);
    const int cells = (Width - 2 * Bevels - Margin) / CellPitch;
    std::string shown;
    for (int k = 0; k < cells; ++k)
        shown += CellCharacter(picture.copy(Left + FirstCellOffset + CellPitch * k,
                                            Top + FirstCellOffset, CellWidth, CellHeight));
    return shown;
}
