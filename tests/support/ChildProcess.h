// A program that a test starts in a folder of its choice: its standard output is collected, and it
// is stopped (SIGTERM, then SIGKILL) if it still runs when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Whether this process may run a program as another user (it runs as root).
bool CanRunAsAnotherUser();

// An ordinary user to run a program as, one whom the system's permissions bind: nobody when the
// test runs as root, whom they do not bind, else the test's own user (nothing).
std::optional<uid_t> OrdinaryUser();

class ChildProcess {
public:
    struct Options {
        // The child's current folder.
        std::string Folder = ".";
        // NAME=value settings, added to or replacing the test's own environment; a bare NAME
        // leaves the test's own NAME out.
        std::vector<std::string> Environment = {};
        // Standard error to /dev/null instead of the test's.
        bool DiscardErrors = false;
        // The user (and group of the same number) to run as instead of the test's own. A Program
        // given by its path is then run from a copy in a folder that every user may enter, since
        // the build may lie in one that only its owner may enter (root's home, say).
        std::optional<uid_t> User = std::nullopt;
        // Standard error into the collected output too.
        bool ErrorsToOutput = false;
        // The largest file the program may write (RLIMIT_FSIZE), in bytes.
        std::optional<unsigned long long> FileSizeLimit = std::nullopt;
    };

    // Starts Program (searched in PATH unless it holds a '/') with Arguments; throws
    // std::runtime_error when it cannot be started.
    ChildProcess(const std::string& Program, const std::vector<std::string>& Arguments,
                 const Options& Settings);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return FPid; }

    // Waits until the program has ended; its exit code (128 + the signal's number if a signal
    // ended it), or nothing if it still runs after Timeout.
    std::optional<int> Wait(std::chrono::milliseconds Timeout);
    // Waits until the output holds Text; false if it does not within Timeout or the program ends
    // first.
    bool WaitForOutput(const std::string& Text, std::chrono::milliseconds Timeout);
    // Everything the program has written to its standard output so far.
    const std::string& Output();

private:
    // Takes what the pipe holds, waiting at most Timeout for something: the count of bytes
    // taken, 0 for none, -1 once every writer has closed the pipe.
    long ReadOutput(std::chrono::milliseconds Timeout);
    bool Reap(bool Block);

    pid_t FPid = -1;
    int FOutput = -1;
    std::string FText;
    std::optional<int> FExitCode;
};
