/*
 * Runs the device, the commands and the demo in one thread. Each round of run() takes the time
 * once, lets catchUp() do everything due by then, and sleeps in waitForEvents() until the nearest
 * deadline, a byte on the line, input or a signal. The device answers through send() and note(),
 * which this class implements for it. Setting exitCode_ is what ends the loop.
 */
#include "Simulator.h"

#include "DeviceCodes.h"
#include "Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <random>
#include <unistd.h>

namespace {

std::optional<Demo> demoFor(const Options& options, Clock::time_point start) {
    if (!options.demoInterval)
        return std::nullopt;
    // The seed is logged even when drawn at random, so that a run's bills can be repeated with
    // --seed.
    const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    logLine("demo: a bill every " + std::to_string(options.demoInterval->count()) + " s, seed " +
            std::to_string(seed));
    return Demo(*options.demoInterval, seed, start);
}

void earliest(std::optional<Clock::time_point>& deadline, std::optional<Clock::time_point> other) {
    // An empty optional means no deadline, so it never replaces one that is set.
    if (other && (!deadline || *other < *deadline))
        deadline = other;
}

// Rounded up, so that a wait never ends before its deadline.
timespec timeUntil(Clock::time_point deadline, Clock::time_point now) {
    // A deadline already past gives zero, which makes ppoll return at once; 1.5 s left becomes 1 s
    // and 500,000,000 ns.
    const auto left = std::chrono::ceil<std::chrono::nanoseconds>(std::max(deadline - now, {}));
    const auto seconds = std::chrono::floor<std::chrono::seconds>(left);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((left - seconds).count())};
}

void showHelp() {
    if (std::fputs(commandHelp(), stdout) < 0 || std::fflush(stdout) != 0)
        logLine("cannot show the help: " + lastError());
}

} // namespace

Simulator::Simulator(const Options& options, int wire, CommandFeed feed, const StopSignals& signals)
    : wire_(wire), feed_(std::move(feed)), signals_(signals),
      device_(DeviceTimeouts{.escrowDecision = options.escrowTimeout}, *this),
      demo_(demoFor(options, Clock::now())) {}

int Simulator::run() {
    device_.powerUp(Clock::now());
    while (!exitCode_) {
        const auto now = Clock::now();
        catchUp(now);
        // catchUp() may have stopped the simulator, and waiting then could block with nothing left
        // to wake it.
        if (!exitCode_)
            waitForEvents(now);
    }
    return *exitCode_;
}

void Simulator::send(std::uint8_t code) {
    // The wire is non-blocking: when it cannot take the byte, the code is logged as unsent and
    // dropped, not tried again.
    if (::write(wire_, &code, 1) == 1)
        return logLine("sent " + code::text(code));
    logLine("could not send " + code::text(code) + ": " + lastError());
}

void Simulator::note(const std::string& event) {
    logLine(event);
}

// The device's own timeouts come first, so commands and demo bills meet its state as of now. The
// test for the end comes last, once this round's commands have run.
void Simulator::catchUp(Clock::time_point now) {
    device_.advance(now);
    runCommands(now);
    // The demo's bills follow the script's: its first comes an interval after the script is done.
    if (demo_ && scriptRunning(now))
        demo_->postpone(now);
    else if (demo_)
        demo_->advance(device_, now);
    if (!exitCode_ && commandsDone(now))
        stop(0, "end of input");
}

void Simulator::runCommands(Clock::time_point now) {
    // An expired wait must be cleared: left in place, it would remain the earliest deadline and
    // every ppoll would return at once.
    if (waitEnd_ && !waiting(now))
        waitEnd_.reset();
    // A wait command ends this loop through waiting(), and the lines behind it stay in the feed
    // for a later round.
    while (!exitCode_ && !waiting(now) && !billWaitsForPowerUp()) {
        const auto line = feed_.next();
        if (!line)
            return;
        execute(*line, now);
    }
}

void Simulator::execute(const CommandLine& line, Clock::time_point now) {
    // Set for every line, but no line runs during a wait, so it keeps telling where the current
    // wait came from.
    scriptsWait_ = !line.origin.empty();
    const ParsedLine parsed = parseCommand(line.text);
    if (!parsed.error.empty())
        return logLine((line.origin.empty() ? "" : line.origin + ": ") + parsed.error);
    if (parsed.command)
        execute(*parsed.command, now);
}

void Simulator::execute(const Command& command, Clock::time_point now) {
    const auto byte = static_cast<std::uint8_t>(command.value);
    switch (command.kind) {
    case Command::Kind::Bill:
        return device_.insertBill(static_cast<int>(command.value), now);
    case Command::Kind::Status:
        return device_.reportStatus(byte);
    case Command::Kind::PowerUp:
        return device_.powerUp(now);
    case Command::Kind::Send:
        return send(byte);
    case Command::Kind::Wait:
        waitEnd_ = now + Millis(command.value);
        return;
    case Command::Kind::Quit:
        return stop(0, "quit");
    case Command::Kind::Help:
        return showHelp();
    }
}

bool Simulator::waiting(Clock::time_point now) const {
    return waitEnd_ && now < *waitEnd_;
}

// A script's line still to run, or a wait of the script still running.
bool Simulator::scriptRunning(Clock::time_point now) const {
    const CommandLine* line = feed_.peek();
    return (line != nullptr && !line->origin.empty()) || (scriptsWait_ && waiting(now));
}

bool Simulator::billWaitsForPowerUp() const {
    // The line is only peeked at, so a held bill keeps its place and holds back all the commands
    // behind it. Other commands still run during power-up.
    const CommandLine* line = feed_.peek();
    if (line == nullptr || !device_.poweringUp())
        return false;
    const ParsedLine parsed = parseCommand(line->text);
    return parsed.command && parsed.command->kind == Command::Kind::Bill;
}

// A bill still in escrow keeps the simulator running until it is decided or returned.
bool Simulator::commandsDone(Clock::time_point now) const {
    return !demo_ && feed_.inputEnded() && feed_.empty() && !waiting(now) && !device_.holdsBill();
}

std::optional<Clock::time_point> Simulator::nextDeadline() const {
    std::optional<Clock::time_point> deadline = device_.nextDeadline();
    earliest(deadline, waitEnd_);
    if (demo_)
        earliest(deadline, demo_->nextDeadline());
    return deadline;
}

void Simulator::waitForEvents(Clock::time_point now) {
    pollfd watched[] = {{wire_, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    // Once input has ended, only the wire is watched: standard input at its end would count as
    // readable every time and keep the loop spinning. The wire must therefore stay first in the
    // array.
    const nfds_t count = feed_.inputEnded() ? 1 : 2;
    const auto deadline = nextDeadline();
    const timespec timeout = deadline ? timeUntil(*deadline, now) : timespec{};
    // ppoll swaps in the wait mask and sleeps as one step, so a stop signal held back until now
    // still ends the wait. Without a deadline the wait has no limit.
    if (::ppoll(watched, count, deadline ? &timeout : nullptr, signals_.waitMask()) < 0) {
        if (errno != EINTR)
            return stop(1, "cannot wait for input: " + lastError());
        if (signals_.arrived())
            stop(0, "signal");
        // Another signal ended the wait; the next round works out the timeout afresh.
        return;
    }
    // Tests for any event, not just POLLIN, so that a hang-up or an error also reaches read() and
    // is reported there.
    if (watched[0].revents != 0)
        readWire();
    if (count == 2 && watched[1].revents != 0)
        feed_.readInput(STDIN_FILENO);
}

void Simulator::readWire() {
    std::uint8_t bytes[256];
    const ssize_t count = ::read(wire_, bytes, sizeof bytes);
    if (count <= 0) {
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        return stop(1, "cannot read the line: " + (count < 0 ? lastError() : "it has closed"));
    }
    // The time is taken again because the round's own may be as old as the whole wait. All bytes
    // of one read share it.
    const auto now = Clock::now();
    for (ssize_t i = 0; i < count; ++i) {
        logLine("received " + code::text(bytes[i]));
        device_.receive(bytes[i], now);
    }
}

void Simulator::stop(int exitCode, const std::string& why) {
    // Only records the code; the current step still finishes before run() returns.
    exitCode_ = exitCode;
    logLine("stopping: " + why);
}
