// The NUL characters of a file's text, which must neither end the text nor vanish from it.
#pragma once

#include "vcl/System.h"

#include <vector>

// The lines that held a NUL character, counted from 1 as SplitLines counts them: the first of
// them and how many there were; both 0 when none did.
struct TNulLines {
    int First = 0;
    int Count = 0;
};

// The lines of Text (UTF-8 or bytes) that hold a NUL character.
TNulLines NulLinesOf(const String& Text);

// Puts U+FFFD in place of each NUL character of Text (UTF-8).
TNulLines ReplaceNuls(String& Text);

// The lines of Text split as SplitLines splits them, except that a NUL stays in its line instead
// of ending the text.
std::vector<String> SplitLinesKeepingNuls(const String& Text);
