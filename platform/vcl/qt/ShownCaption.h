// The shown part of a caption (CaptionFit.h), measured with Qt's metrics of the widget's font.
#pragma once

#include "vcl/System.h"

#include <cstddef>

class QFontMetricsF;

std::size_t ShownCaptionLength(const String& Caption, const QFontMetricsF& Metrics, int Width);
