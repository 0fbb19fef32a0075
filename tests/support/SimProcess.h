#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// ba-sim started as a process in a folder of its own, with pipes on its three standard streams.
// Every wait is bounded generously, so a fault shows as a failure, not a hang.
class SimProcess {
public:
    SimProcess(const std::string& folder, const std::vector<std::string>& arguments);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    void command(const std::string& line);
    void closeInput();
    void signal(int number);

    // The next line of standard output; empty if none comes.
    std::string outputLine();
    // Reads standard error until a line holds the text; false if none does.
    bool waitForLog(const std::string& text);
    // The exit code, once the process has ended; empty if it does not end or ends by a signal.
    std::optional<int> exitCode();

    const std::string& output() const { return output_; }
    const std::string& log() const { return log_; }

private:
    bool readMore();
    void readEverything();

    pid_t pid_ = -1;
    int input_ = -1;
    int outputPipe_ = -1;
    int logPipe_ = -1;
    std::string output_;
    std::size_t outputTaken_ = 0;
    std::string log_;
    std::size_t logSearched_ = 0;
};
