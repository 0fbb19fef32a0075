// Conversions between the layer's values and Qt's, for the layer's own sources (and the tests of
// its Qt side). This header includes Qt, so it is not in the layer's public include folder.
#pragma once

#include "vcl/Graphics.h"

#include <QColor>
#include <QFont>
#include <QString>

QColor ToQColor(TColor Color);
QFont ToQFont(const TFont& Font);
QString ToQString(const String& Text);
String FromQString(const QString& Text);
