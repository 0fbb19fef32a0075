#pragma once

#include <deque>
#include <optional>
#include <string>

struct CommandLine {
    std::string text;
    // Where the line comes from, as "FILE:LINE" for a script; empty for standard input.
    std::string origin;
};

// The command lines still to run: a script's, then standard input's as they come in.
class CommandFeed {
public:
    // Throws std::runtime_error when the script cannot be read.
    void addScript(const std::string& path);
    // Takes in what can be read from fd without waiting; at its end, or on an error, input ends.
    void readInput(int fd);

    bool inputEnded() const { return inputEnded_; }
    bool empty() const { return lines_.empty(); }
    std::optional<CommandLine> next();
    // The line next() gives, left in the feed; null when there is none.
    const CommandLine* peek() const { return lines_.empty() ? nullptr : &lines_.front(); }

private:
    void takeLines();
    void endInput();

    std::deque<CommandLine> lines_;
    std::string partialLine_;
    bool inputEnded_ = false;
};
