/*
 * Builds the text for a port that did not open from three parts: the name with its device path
 * where a mapping exists, the system's reason, and a remedy for the usual causes. The error number
 * is passed in, so the lookup of the path cannot change the reason shown.
 */
#include "OpenFailureAdvice.h"

#include "comm/Comm.h"

#include <cerrno>
#include <cstring>

namespace {

// A COM name with the device it stands for, a path as it is.
std::string PortShown(const char* PortName) {
    char path[256];
    if (QueryDosDeviceA(PortName, path, sizeof path) != 0)
        return std::string(PortName) + " (" + path + ")";
    // A name without a mapping stands alone, and an empty one shows as a pair of quotes.
    return *PortName != '\0' ? PortName : "\"\"";
}

const char* WhatToDo(int Error) {
    switch (Error) {
    case EACCES:
    case EPERM:
        return "Your user may not use this port. Serial ports usually belong to the group "
               "dialout: add yourself to it (sudo usermod -aG dialout $USER) and log in again, or "
               "start the console from a shell opened with newgrp dialout.";
    case EBUSY:
        return "Another program holds this port (another console, a terminal program or a modem "
               "manager). Close it, then start the console again.";
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return "No device is there. Check that the acceptor's adapter is plugged in and the path "
               "on line 2 of comm.ini; USB serial adapters are listed by name in the folder "
               "/dev/serial/by-id.";
    default:
        // Null means no remedy is known: the text then ends after the reason, without a trailing
        // blank line.
        return nullptr;
    }
}

} // namespace

std::string OpenFailureAdvice(const char* PortName, int Error) {
    std::string advice = "Port: " + PortShown(PortName) + "\nReason: " + std::strerror(Error) + ".";
    if (const char* what = WhatToDo(Error))
        advice += std::string("\n\n") + what;
    return advice;
}
