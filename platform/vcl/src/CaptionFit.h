// How much of a caption a control hands its widget. A window system lays out and measures a
// widget's whole text for its size hint, its hit test and every paint, so a control gives its
// widget only the leading part of its caption that can show at the control's width; a caption of a
// megabyte then costs a click or a paint what a caption of a line does. Each backend measures in
// its own way (its ShownCaption.h); the choice of the part is the same for both.
#pragma once

#include "vcl/System.h"

#include <cstddef>

// The measures of the control's font that the choice needs.
class TCaptionMetrics {
public:
    virtual ~TCaptionMetrics() = default;
    // The advance of one character in pixels.
    virtual double CharacterAdvance(char16_t Character) const = 0;
    // The width in pixels of Run (UTF-8) laid out as one line.
    virtual double TextWidth(const String& Run) const = 0;
};

// The length in bytes of the part of Caption (UTF-8, one line) that a control Width pixels wide
// shows in the font of Metrics: the whole caption when it is short; otherwise a prefix that ends
// where a character starts and holds a run at least Width pixels wide, then a few characters more,
// so that the glyphs at the control's edge are shaped as they are in the whole caption.
std::size_t ShownCaptionLength(const String& Caption, const TCaptionMetrics& Metrics, int Width);
