// A session bus of the test's own (dbus-daemon) with at-spi2-core's accessibility bus on it (the
// bus launcher, whose bus starts the registry when first asked), on which a screen reader has
// asked for accessibility (atspi_client.py enable). The programs that the test starts while the
// object lives use this bus: it sets DBUS_SESSION_BUS_ADDRESS in the test's environment, and puts
// back what was there when it goes. Nothing on it knows of an X display, so a program finds the
// accessibility bus only as a screen reader's desktop offers it, through the session bus.
#pragma once

#include "ChildProcess.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class AccessibilityBus {
public:
    // Throws std::runtime_error when a bus does not come up.
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

private:
    std::optional<std::string> FFormerAddress;
    // The launcher's runtime folder, where it puts the accessibility bus's socket: one of the
    // bus's own, so that buses of tests that run at once, or the user's own, stay apart.
    std::filesystem::path FRuntimeFolder;
    std::unique_ptr<ChildProcess> FSessionBus;
    std::unique_ptr<ChildProcess> FLauncher;
};
