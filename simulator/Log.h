#pragma once

#include <string>

// Writes "ba-sim: " and the text as one line on standard error, at once.
void logLine(const std::string& text);

// The text of errno's current value, for messages.
std::string lastError();
