#include "ConsoleWindow.h"

#include "ShownNumber.h"

#include <chrono>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

void PrintTo(const Displays& Shown, std::ostream* Out) {
    *Out << "count " << Shown.Count << ", escrow " << Shown.Escrow << ", total " << Shown.Total;
}

void ConsoleWindow::Click(const Place& Control) const {
    // Integer halves: Reset at 384, 112, sized 129 by 25, is clicked at 448, 124.
    FDisplay.Click(FWindow, Control.Left + Control.Width / 2, Control.Top + Control.Height / 2);
}

Displays ConsoleWindow::Shown() const {
    // One picture serves all three readings, so they belong to the same moment.
    const QImage window = FDisplay.Screenshot(FWindow);
    return {ShownNumber(window, Places::CountDisplay), ShownNumber(window, Places::EscrowDisplay),
            ShownNumber(window, Places::TotalDisplay)};
}

// Another program's pixels give no event to wait on (that takes the Damage extension's library,
// which the build does not use), so this looks again every 50 ms.
Displays ConsoleWindow::WaitUntilShown(const Displays& Expected) const {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Reading before the loop lets a match return without sleeping; after a timeout the last
    // reading goes back for the caller to compare.
    Displays shown = Shown();
    while (shown != Expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        shown = Shown();
    }
    return shown;
}

void ConsoleWindow::Save(const std::string& Path) const {
    if (!FDisplay.Screenshot(FWindow).save(QString::fromStdString(Path), "PNG"))
        throw std::runtime_error("cannot save " + Path);
}
