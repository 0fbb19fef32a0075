// The window of a group box or a radio group: a container of the layer's own class whose
// children are placed relative to the group's top left corner, with a BUTTON of style BS_GROUPBOX
// over its whole area behind them that draws the frame and the caption. (A BS_GROUPBOX button
// itself is a poor parent: it neither forwards its children's notifications nor paints behind
// them.) The group's parts (the frame, a radio group's buttons) take the group's font, colours and
// enabling; the controls placed in a group box keep their own.
#pragma once

#include "CommandWindow.h"

#include <memory>

class TGroupWindow : public TWinWindow {
public:
    TGroupWindow();
    ~TGroupWindow() override;

    void SetCaption(const String& Caption);
    // Puts the frame below every other child, so that it never paints over one; a child placed
    // in the group later starts below it.
    void KeepFrameBehind();

protected:
    std::optional<LRESULT> HandleMessage(UINT Message, WPARAM W, LPARAM L) override;

private:
    // Hands a message about the group's look to its parts.
    void TellParts(UINT Message, WPARAM W, LPARAM L) const;

    std::unique_ptr<TWinWindow> FFrame;
};

// A native child of a group window that shows itself in the group's colours.
class TGroupPart : public TCommandWindow {
public:
    using TCommandWindow::TCommandWindow;

protected:
    std::optional<LRESULT> HandleReflected(UINT Message, WPARAM W, LPARAM L) override;
};
