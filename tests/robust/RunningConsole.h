// The program ba-console itself on a private X server, started in a folder of its own whose
// "comm.ini" names a pseudo-terminal that plays the acceptor. The test can read the program's
// processor time, check that it still runs, and close its window as the operator would.
#pragma once

#include "PrivateDisplay.h"
#include "PtyFixture.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

class RunningConsole {
public:
    // Starts the program and waits for its main window; throws std::runtime_error if none shows.
    explicit RunningConsole(const PrivateDisplay& Display);
    ~RunningConsole();

    PtyFixture& Device() { return FDevice; }
    // The program has not ended and its main window is still there.
    bool Running();
    // The processor time, user and system, that the program has used so far.
    std::chrono::duration<double> ProcessorTime() const;
    // Asks the main window to close, as its close box does; the exit code once the program has
    // ended, nothing if it still runs after a generous bound.
    std::optional<int> Close();

private:
    const PrivateDisplay& FDisplay;
    std::filesystem::path FFolder;
    PtyFixture FDevice;
    std::unique_ptr<ChildProcess> FProgram;
    XWindow FWindow = 0;
};

// The processor time that Console uses while Period passes.
std::chrono::duration<double> ProcessorTimeOver(const RunningConsole& Console,
                                                std::chrono::milliseconds Period);

// A bound on the processor time of a console that waits: far below the whole period, which a
// thread that polls without pause would use up.
constexpr double IdleShare = 0.25;
