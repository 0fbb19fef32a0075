/*
 * Writes log lines and describes errno, which must be read before another call changes it.
 */
#include "Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void logLine(const std::string& text) {
    const std::string line = "ba-sim: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string lastError() {
    return std::strerror(errno);
}
