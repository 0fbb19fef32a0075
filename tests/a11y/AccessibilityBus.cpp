#include "AccessibilityBus.h"

#include "AtspiClient.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A new folder that only its owner may enter, as a runtime folder must be.
std::filesystem::path NewRuntimeFolder() {
    std::string path = (std::filesystem::temp_directory_path() / "ba-a11y-XXXXXX").string();
    if (!::mkdtemp(path.data()))
        throw std::runtime_error("cannot make a runtime folder for the accessibility bus");
    return path;
}

} // namespace

AccessibilityBus::AccessibilityBus() {
    if (const char* former = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        FFormerAddress = former;
    FSessionBus = std::make_unique<ChildProcess>(
        "dbus-daemon", std::vector<std::string>{"--session", "--nofork", "--print-address"},
        ChildProcess::Options{.DiscardErrors = true});
    if (!FSessionBus->WaitForOutput("\n", 30s))
        throw std::runtime_error("the session bus did not come up");
    const std::string& output = FSessionBus->Output();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", output.substr(0, output.find('\n')).c_str(), 1);
    // Without a display, and with settings kept in memory instead of dconf (which the session bus
    // would start, and which would outlive the test).
    FRuntimeFolder = NewRuntimeFolder();
    FLauncher = std::make_unique<ChildProcess>(
        "env",
        std::vector<std::string>{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                 "GSETTINGS_BACKEND=memory",
                                 "XDG_RUNTIME_DIR=" + FRuntimeFolder.string(),
                                 "/usr/libexec/at-spi-bus-launcher", "--launch-immediately"},
        ChildProcess::Options{.DiscardErrors = true});
    AtspiClient::Enable();
}

AccessibilityBus::~AccessibilityBus() {
    FLauncher.reset(); // its accessibility bus and the registry on it end with it
    FSessionBus.reset();
    std::error_code ignored;
    std::filesystem::remove_all(FRuntimeFolder, ignored);
    if (FFormerAddress)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", FFormerAddress->c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
