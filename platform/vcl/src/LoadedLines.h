// A text file read into a memo's store of lines, so that a long file can be read and split off the
// window's thread and handed to the memo whole.
#pragma once

#include "MemoLines.h"
#include "TextFile.h"

#include <functional>

struct TLoadedLines {
    TMemoLines Lines;
    String Text; // the lines kept, each followed by CR LF, when it was asked for
};

// The lines of File's text (TTextFile::Read, MaxBytes at most) split as TStrings::SetText splits
// them, the last TMemoLines::DefaultMaxLines of them kept, and with WithText their text too. Stops
// with what it has once GoOn returns false; it is asked after every line. Raises what Read raises.
// Any thread.
TLoadedLines LoadLines(TTextFile& File, std::size_t MaxBytes, bool WithText,
                       const std::function<bool()>& GoOn);
