// The tests' AT-SPI client, atspi_client.py on the system's Python (where python3-pyatspi
// installs): what a screen reader asks of the programs on the test's session bus
// (AccessibilityBus). Each call is a run of the client, with a generous bound; a client that
// fails or overruns throws std::runtime_error.
#pragma once

#include "ChildProcess.h"

#include <QJsonObject>

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>

namespace AtspiClient {

// Asks for accessibility as a screen reader does, once the accessibility bus is there.
void Enable();
// The accessible tree of the application of process Pid: an object with "role", "name",
// "value" (null without one), "text" (null, or "count", "whole", "lines" read line by line and
// "caret"), "read_only" and "children".
QJsonObject Tree(pid_t Pid);
// Activates the push button named Name, as a screen reader's user does.
void Press(pid_t Pid, const std::string& Name);

} // namespace AtspiClient

// A client that listens from its construction on, and hears a line for each change of value
// ("value Count 1.0") and each insertion of text ("text-inserted " and the text as JSON).
class AtspiWatch {
public:
    AtspiWatch();
    // Waits until a line heard holds Text; false if none does within Timeout.
    bool WaitFor(const std::string& Text, std::chrono::milliseconds Timeout) {
        return FClient->WaitForOutput(Text, Timeout);
    }
    const std::string& Heard() { return FClient->Output(); }

private:
    std::unique_ptr<ChildProcess> FClient;
};
