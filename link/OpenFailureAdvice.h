// What the operator reads under the message that the port does not open: where the port is, why
// the system refused it, and what to do about the usual causes.
#pragma once

#include <string>

// "Port: NAME (PATH)", "Reason: ..." with the system's reason for Error, and for a port the user
// may not open, one that another program holds or one that is not there, what to do.
std::string OpenFailureAdvice(const char* PortName, int Error);
