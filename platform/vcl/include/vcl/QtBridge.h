// Conversions between the layer's values and Qt's. For the layer's own sources only: this header
// includes Qt, so nothing outside platform/ may include it.
#pragma once

#include "vcl/Graphics.h"

#include <QColor>
#include <QFont>
#include <QString>

QColor ToQColor(TColor Color);
QFont ToQFont(const TFont& Font);
QString ToQString(const String& Text);
String FromQString(const QString& Text);
