#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    std::string linkPath = "./ba-sim.tty";
    std::optional<std::string> scriptPath;
    // Set in demo mode: how often a bill is put in.
    std::optional<std::chrono::seconds> demoInterval;
    std::optional<std::uint32_t> seed;
    std::chrono::seconds escrowTimeout{30};
};

struct ParsedArguments {
    Options options;
    bool helpWanted = false;
    // Why the arguments are wrong; empty when they are not.
    std::string error;
};

// The arguments after the program's name.
ParsedArguments parseArguments(const std::vector<std::string>& arguments);

const char* usage();
