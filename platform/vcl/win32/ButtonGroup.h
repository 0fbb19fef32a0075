// A radio group's buttons on Windows (TNativeButtonGroup): one BUTTON of style BS_AUTORADIOBUTTON
// per item inside the group's window, at most one of them checked. The checked button is the
// group's one tab stop (the first button while none is checked); the arrow keys move among them.
#pragma once

#include "GroupWindow.h"

#include <functional>
#include <memory>
#include <vector>

class TWinButtonGroup {
public:
    // Runs after the operator clicked a button (or moved to one with the arrow keys).
    std::function<void()> OnClicked;

    // Replaces the buttons with one per caption, none checked, inside Group.
    void Rebuild(TGroupWindow& Group, const std::vector<String>& Captions);
    int Count() const { return static_cast<int>(FButtons.size()); }
    TWinWindow& Button(int Index) const { return *FButtons.at(Index); }
    // The checked button's index, or -1.
    int Checked() const;
    // Checks button Index and clears the others (-1: clears them all).
    void Check(int Index);

private:
    void UpdateTabStop() const;

    std::vector<std::unique_ptr<TWinWindow>> FButtons;
};
