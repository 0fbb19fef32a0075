/*
 * Reads the arguments and the script, then sets up signals, terminal and link and runs the
 * simulator until it gives an exit code. Wrong arguments or a script that fails to load end with 2
 * before a terminal or link is made; a failure during setup ends with 1.
 */
#include "CommandFeed.h"
#include "DeviceLink.h"
#include "Log.h"
#include "Options.h"
#include "PseudoTerminal.h"
#include "Simulator.h"
#include "StopSignals.h"

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int BadArguments = 2;
constexpr int CannotStart = 1;

// A closed standard output or a start in the background must not stop the simulator unseen:
// the writes and reads fail instead, and the failures are reported.
void ignoreTerminalSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTTIN, SIG_IGN);
}

int simulate(const Options& options, CommandFeed feed) {
    try {
        // The order matters: stop signals are held back before the link exists, so a stop ends
        // run() normally and the destructors still remove the link, before the terminal closes.
        const StopSignals signals;
        const PseudoTerminal terminal;
        const DeviceLink link(options.linkPath, terminal.slavePath());
        std::printf("ba-sim: device at %s (%s)\n", options.linkPath.c_str(),
                    terminal.slavePath().c_str());
        // Flushed now, since a piped standard output would otherwise hold the line back while the
        // simulator runs.
        std::fflush(stdout);
        return Simulator(options, terminal.master(), std::move(feed), signals).run();
    } catch (const std::runtime_error& error) {
        // std::system_error derives from runtime_error, so terminal and signal failures arrive
        // here too.
        logLine(error.what());
        return CannotStart;
    }
}

} // namespace

int main(int argc, char** argv) {
    const ParsedArguments parsed = parseArguments({argv + 1, argv + argc});
    if (!parsed.error.empty()) {
        logLine(parsed.error);
        std::fputs(usage(), stderr);
        return BadArguments;
    }
    if (parsed.helpWanted) {
        std::fputs(usage(), stdout);
        return 0;
    }
    CommandFeed feed;
    try {
        if (parsed.options.scriptPath)
            feed.addScript(*parsed.options.scriptPath);
    } catch (const std::runtime_error& error) {
        logLine(error.what());
        return BadArguments;
    }
    ignoreTerminalSignals();
    return simulate(parsed.options, std::move(feed));
}
