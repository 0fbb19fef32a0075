#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One line of the simulator's command language (standard input or a script).
struct Command {
    enum class Kind { Bill, Status, PowerUp, Send, Wait, Quit, Help };
    Kind kind;
    // The bill type, the code to send or the milliseconds to wait; 0 for the others.
    unsigned value = 0;
};

struct ParsedLine {
    // Empty for blank lines and comments, and when the line is wrong.
    std::optional<Command> command;
    // Why the line is wrong; empty when it is not.
    std::string error;
};

ParsedLine parseCommand(std::string_view line);

// The command list, as "help" prints it.
const char* commandHelp();
