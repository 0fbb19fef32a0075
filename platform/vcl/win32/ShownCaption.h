// The shown part of a caption (CaptionFit.h), measured with GDI in the window's font.
#pragma once

#include "WinApi.h"
#include "vcl/System.h"

#include <cstddef>

std::size_t ShownCaptionLength(const String& Caption, HFONT Font, int Width);
