#include "vcl/QtBridge.h"

QColor ToQColor(TColor Color) {
    const std::uint32_t rgb = ColorToRGB(Color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QFont ToQFont(const TFont& Font) {
    QFont font(QString::fromStdString(Font.Name()));
    // A negative VCL height is the character height in pixels; a positive one the cell height,
    // of which the character takes about seven eighths.
    const int pixels = Font.Height() < 0 ? -Font.Height() : Font.Height() * 7 / 8;
    font.setPixelSize(pixels > 0 ? pixels : 1);
    font.setBold(Font.Style() & (1u << fsBold));
    font.setItalic(Font.Style() & (1u << fsItalic));
    font.setUnderline(Font.Style() & (1u << fsUnderline));
    font.setStrikeOut(Font.Style() & (1u << fsStrikeOut));
    return font;
}

// Texts are bytes in the system's code page, which is UTF-8 on Linux.
QString ToQString(const String& Text) {
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

String FromQString(const QString& Text) {
    return Text.toUtf8().toStdString();
}
