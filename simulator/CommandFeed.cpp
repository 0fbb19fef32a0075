/*
 * Queues command lines from scripts and from a file descriptor, in the order they are added. Input
 * arrives in arbitrary pieces, so an unfinished line waits in partialLine_ until its newline or
 * the end of input comes.
 */
#include "CommandFeed.h"

#include "Log.h"

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

void CommandFeed::addScript(const std::string& path) {
    std::ifstream script(path);
    if (!script)
        throw std::runtime_error("cannot read the script " + path + ": " + lastError());
    std::string text;
    for (int number = 1; std::getline(script, text); ++number)
        lines_.push_back({text, path + ":" + std::to_string(number)});
    if (script.bad())
        throw std::runtime_error("cannot read the script " + path + ": " + lastError());
}

void CommandFeed::readInput(int fd) {
    char buffer[4096];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
        partialLine_.append(buffer, static_cast<std::size_t>(count));
        return takeLines();
    }
    // An interrupted call or one with nothing to read yet does not end the input; a later call
    // tries again. A count of 0 is the end.
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count < 0)
        logLine("cannot read standard input, taking no more commands: " + lastError());
    endInput();
}

std::optional<CommandLine> CommandFeed::next() {
    if (lines_.empty())
        return std::nullopt;
    CommandLine line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

void CommandFeed::takeLines() {
    // "bill 1\nsta" queues "bill 1" and keeps "sta" for the next read.
    for (auto end = partialLine_.find('\n'); end != std::string::npos;
         end = partialLine_.find('\n')) {
        lines_.push_back({partialLine_.substr(0, end), ""});
        partialLine_.erase(0, end + 1);
    }
}

void CommandFeed::endInput() {
    // A last line without a newline still counts as a command.
    if (!partialLine_.empty())
        lines_.push_back({std::move(partialLine_), ""});
    // A moved-from string has no guaranteed content, hence the explicit clear.
    partialLine_.clear();
    inputEnded_ = true;
}
