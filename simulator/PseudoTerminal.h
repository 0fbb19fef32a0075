#pragma once

#include "FileDescriptor.h"

#include <string>

// A raw pseudo-terminal whose master side is the simulated device. The simulator keeps the slave
// side open too, so that the master stays usable while no console has the device open.
class PseudoTerminal {
public:
    // Throws std::system_error when the terminal cannot be made.
    PseudoTerminal();

    // Non-blocking.
    int master() const { return master_.get(); }
    const std::string& slavePath() const { return slavePath_; }

private:
    FileDescriptor master_;
    std::string slavePath_;
    FileDescriptor slave_;
};
