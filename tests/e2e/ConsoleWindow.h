// The console's main window as the operator works it: clicks on the controls at their places, and
// the three digit displays read off the screen.
#pragma once

#include "PrivateDisplay.h"
#include "WindowPlaces.h"

#include <ostream>
#include <string>

// What the count, escrow and credit total displays show, as ShownNumber reads them.
struct Displays {
    std::string Count, Escrow, Total;
    bool operator==(const Displays&) const = default;
};
void PrintTo(const Displays& Shown, std::ostream* Out);

class ConsoleWindow {
public:
    ConsoleWindow(const PrivateDisplay& Display, XWindow Window)
        : FDisplay(Display), FWindow(Window) {}

    XWindow Id() const { return FWindow; }

    // Clicks the middle of Control.
    void Click(const Place& Control) const;
    Displays Shown() const;
    // Waits, within a generous bound, until the displays show Expected; what they showed last.
    Displays WaitUntilShown(const Displays& Expected) const;
    // Saves what the window shows as a PNG file.
    void Save(const std::string& Path) const;

private:
    const PrivateDisplay& FDisplay;
    XWindow FWindow;
};
