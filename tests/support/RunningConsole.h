// The program ba-console itself on a private X server, started in a folder of its own whose
// "comm.ini" names a pseudo-terminal that plays the acceptor. The test can read the program's
// processor time, check that it still runs, and close its window as the operator would.
#pragma once

#include "ConsoleFolder.h"
#include "PrivateDisplay.h"
#include "PtyFixture.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RunningConsole {
public:
    struct Options {
        // Line 3 of "comm.ini", after its first five characters.
        std::string Settings = "9600,n,8,1";
        // Another user to run as; the device is then opened to every user.
        std::optional<uid_t> User = std::nullopt;
        // Lines of "comm.ini" after the third.
        std::vector<std::string> MoreCommIniLines = {};
        // Standard error into Output(), and the largest file the program may write.
        bool ErrorsToOutput = false;
        std::optional<unsigned long long> FileSizeLimit = std::nullopt;
    };

    // Starts the program and waits for its main window; throws std::runtime_error if none shows.
    explicit RunningConsole(const PrivateDisplay& Display);
    RunningConsole(const PrivateDisplay& Display, const Options& Settings);
    // The same on a device that an earlier console used.
    RunningConsole(const PrivateDisplay& Display, std::shared_ptr<PtyFixture> Device,
                   const Options& Settings);
    ~RunningConsole();

    PtyFixture& Device() { return *FDevice; }
    const std::filesystem::path& Folder() const { return FFolder.Path(); }
    // What the program has written to its standard output (and error, when asked) so far.
    const std::string& Output() { return FProgram->Output(); }
    bool WaitForOutput(const std::string& Text, std::chrono::milliseconds Timeout) {
        return FProgram->WaitForOutput(Text, Timeout);
    }
    std::shared_ptr<PtyFixture> SharedDevice() const { return FDevice; }
    pid_t Pid() const;
    XWindow Window() const { return FWindow; }
    // The program has not ended and its main window is still there.
    bool Running();
    // The processor time, user and system, that the program has used so far.
    std::chrono::duration<double> ProcessorTime() const;
    // Asks the main window to close, as its close box does; the exit code once the program has
    // ended, nothing if it still runs after a generous bound.
    std::optional<int> Close();
    // The exit code once the program has ended by itself, nothing if it still runs after a
    // generous bound.
    std::optional<int> Ended();

private:
    const PrivateDisplay& FDisplay;
    ConsoleFolder FFolder;
    std::shared_ptr<PtyFixture> FDevice;
    std::unique_ptr<ChildProcess> FProgram;
    XWindow FWindow = 0;
};

// The processor time that Console uses while Period passes.
std::chrono::duration<double> ProcessorTimeOver(const RunningConsole& Console,
                                                std::chrono::milliseconds Period);

// A bound on the processor time of a console that waits: far below the whole period, which a
// thread that polls without pause would use up.
constexpr double IdleShare = 0.25;
