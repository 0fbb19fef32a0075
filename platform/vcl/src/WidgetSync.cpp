/*
 * Gathers controls in two lists: those with changes to show when a hand-off ends, and those to
 * repaint at the next frame. Scopes count up and down, and the one that reaches zero empties the
 * first list; a timer callback empties the second. Both hold bare pointers, so Forget must run
 * before a control is destroyed.
 */
#include "WidgetSync.h"

#include "FrameTimer.h"
#include "FrameTiming.h"
#include "vcl/Controls.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace {

// Used on the window's thread only, as every control is.
int openScopes = 0;
std::vector<TControl*> keptControls;
std::vector<TControl*> framedControls;
std::optional<std::chrono::steady_clock::time_point> frameBegan;

void Remove(std::vector<TControl*>& Controls, TControl* Control) {
    Controls.erase(std::remove(Controls.begin(), Controls.end(), Control), Controls.end());
}

void RepaintFramed() {
    frameBegan = std::chrono::steady_clock::now();
    std::vector<TControl*> controls;
    controls.swap(framedControls);
    for (TControl* control : controls)
        AskForRepaint(*control->Widget());
}

void StartFrame() {
    // Stays empty until a first frame has begun.
    std::optional<std::chrono::milliseconds> sinceFrame;
    if (frameBegan)
        sinceFrame = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - *frameBegan);
    CallOnceAfter(MsUntilNextFrame(sinceFrame), RepaintFramed);
}

} // namespace

TWidgetSync::TScope::TScope() {
    ++openScopes;
}

TWidgetSync::TScope::~TScope() {
    if (--openScopes == 0)
        ShowKept();
}

TWidgetSync::TBoxOpen::TBoxOpen() : FScopesAround(openScopes) {
    ShowKept();
    // With 2 scopes around the box, a hand-off inside it counts 0, 1, 0 and shows its changes;
    // from 2 it would never reach zero.
    openScopes = 0;
}

TWidgetSync::TBoxOpen::~TBoxOpen() {
    openScopes = FScopesAround;
}

bool TWidgetSync::Keeping() {
    return openScopes > 0;
}

void TWidgetSync::Keep(TControl& Control) {
    keptControls.push_back(&Control);
}

void TWidgetSync::RepaintAtNextFrame(TControl& Control) {
    if (std::find(framedControls.begin(), framedControls.end(), &Control) == framedControls.end())
        framedControls.push_back(&Control);
    StartFrame();
}

void TWidgetSync::Forget(TControl& Control) {
    Remove(keptControls, &Control);
    Remove(framedControls, &Control);
}

void TWidgetSync::ShowKept() {
    std::vector<TControl*> controls;
    // Emptied before the loop, so a Keep made during it cannot invalidate the iteration.
    controls.swap(keptControls);
    for (TControl* control : controls)
        control->ShowKeptChanges();
}
