/*
 * Talks to the accessibility bus through a Python client run as a child process. Enable(), Tree()
 * and Press() each run one client to its end and throw if it fails, while AtspiWatch starts one
 * that goes on listening after the constructor returns.
 */
#include "AtspiClient.h"

#include <QJsonDocument>

#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The longest wait for a client to finish or to report that it is ready.
constexpr auto ClientBound = 120s;

// The client finds the accessibility bus through the session bus only: not through an X display
// or an address that the test's own environment may name.
std::unique_ptr<ChildProcess> StartClient(const std::vector<std::string>& Arguments) {
    std::vector<std::string> command = {"-u",
                                        "DISPLAY",
                                        "-u",
                                        "WAYLAND_DISPLAY",
                                        "-u",
                                        "AT_SPI_BUS_ADDRESS",
                                        "/usr/bin/python3",
                                        BA_ATSPI_CLIENT};
    command.insert(command.end(), Arguments.begin(), Arguments.end());
    return std::make_unique<ChildProcess>("env", command, ChildProcess::Options{});
}

// Runs the client to its end; what it printed.
std::string Run(const std::vector<std::string>& Arguments) {
    const std::unique_ptr<ChildProcess> client = StartClient(Arguments);
    const std::optional<int> exitCode = client->Wait(ClientBound);
    // An empty optional also differs from 0, so a client that gave no exit code within the bound
    // counts as failed.
    if (exitCode != 0)
        throw std::runtime_error("the AT-SPI client failed: " + Arguments.front() +
                                 " (see its remarks above)");
    return client->Output();
}

} // namespace

void AtspiClient::Enable() {
    Run({"enable"});
}

QJsonObject AtspiClient::Tree(pid_t Pid) {
    const std::string output = Run({"tree", std::to_string(Pid)});
    const QJsonDocument tree = QJsonDocument::fromJson(QByteArray::fromStdString(output));
    // Text that does not parse gives a null document, so this catches broken JSON as well as JSON
    // that is not an object.
    if (!tree.isObject())
        throw std::runtime_error("the AT-SPI client printed no tree: " + output);
    return tree.object();
}

void AtspiClient::Press(pid_t Pid, const std::string& Name) {
    Run({"press", std::to_string(Pid), Name});
}

AtspiWatch::AtspiWatch() : FClient(StartClient({"watch"})) {
    // Waiting for "ready" means that a test may act as soon as the object exists, without its
    // first events coming before the client listens.
    if (!FClient->WaitForOutput("ready\n", ClientBound))
        throw std::runtime_error("the AT-SPI client did not start listening");
}
