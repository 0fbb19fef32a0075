#include "MessageBox.h"

#include "NativeMessageBox.h"
#include "WidgetSync.h"
#include "vcl/Dialogs.h"

#include <cstdio>
#include <set>

namespace {

// The texts of the boxes open now, on the window's thread: a box waits in a loop of its own, in
// which a second message of the same text would otherwise open one box inside the other.
std::set<String> openTexts;

std::function<void(const String& Text)> messageShownHook;

// A failing hook must neither keep the box from opening nor unwind into the code that shows it.
void TellHook(const String& Text) {
    if (!messageShownHook)
        return;
    try {
        messageShownHook(Text);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "%s\n", E.what());
    }
}

} // namespace

void SetMessageShownHook(std::function<void(const String& Text)> Hook) {
    messageShownHook = std::move(Hook);
}

void ShowMessageBox(TMessageIcon Icon, const String& Text, const String& Further) {
    const String whole = Further.empty() ? Text : Text + "\n\n" + Further;
    TellHook(whole);
    if (!openTexts.insert(whole).second)
        return; // the operator is reading this very text already
    bool shown = false;
    {
        // The window behind the box shows where things stand, and goes on showing it while the
        // box is open.
        const TWidgetSync::TBoxOpen open;
        shown = OpenMessageBox(Icon, Text, Further);
    }
    openTexts.erase(whole);
    if (!shown)
        std::fprintf(stderr, "%s\n", whole.c_str());
}
