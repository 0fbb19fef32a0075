// Lines of a memo put on the clipboard as text, joined as each system's programs take text: by
// "\n" on Linux, by CR LF on Windows.
#pragma once

#include "BackgroundWork.h"
#include "MemoLines.h"

// On Linux the clipboard is handed the text as UTF-8 bytes, so that nothing is converted when
// another program asks for it; on Windows as CF_UNICODETEXT. A long run of lines is joined off the
// window's thread, from a copy of the store made at once, and reaches the clipboard once joined; a
// short one is there at once. The latest copy wins: a copy still on its way when another is made,
// or when its TClipboardLines goes, never arrives. Call on the window's thread.
class TClipboardLines {
public:
    // Lines First to Last of Lines (indices of Lines).
    void Copy(const TMemoLines& Lines, int First, int Last);

private:
    TLatestWork FWork;
};
