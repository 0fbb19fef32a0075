#pragma once

#include "Command.h"
#include "CommandFeed.h"
#include "Demo.h"
#include "Device.h"
#include "Options.h"
#include "StopSignals.h"

#include <optional>

// The simulator's event loop: the device on the line, the commands, the demo and the timeouts.
class Simulator : private DeviceOutput {
public:
    Simulator(const Options& options, int wire, CommandFeed feed, const StopSignals& signals);

    // Runs until quit, a stop signal or, unless in demo mode, the end of the commands once no bill
    // is left in escrow; gives the process's exit code. A bill command waits until the device has
    // powered up, so that a script's bills are not refused while the console answers power-up.
    int run();

private:
    void send(std::uint8_t code) override;
    void note(const std::string& event) override;

    void catchUp(Clock::time_point now);
    void runCommands(Clock::time_point now);
    void execute(const CommandLine& line, Clock::time_point now);
    void execute(const Command& command, Clock::time_point now);
    bool waiting(Clock::time_point now) const;
    bool scriptRunning(Clock::time_point now) const;
    bool billWaitsForPowerUp() const;
    bool commandsDone(Clock::time_point now) const;
    std::optional<Clock::time_point> nextDeadline() const;
    void waitForEvents(Clock::time_point now);
    void readWire();
    void stop(int exitCode, const std::string& why);

    int wire_;
    CommandFeed feed_;
    const StopSignals& signals_;
    Device device_;
    std::optional<Demo> demo_;
    std::optional<Clock::time_point> waitEnd_;
    bool scriptsWait_ = false; // the wait running came from the script
    std::optional<int> exitCode_;
};
