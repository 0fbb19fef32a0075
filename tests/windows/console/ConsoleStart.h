// The console's window made as the program makes it: the application set up, then Form1 created
// by start-up in an empty temporary folder. With no "comm.ini" there, start-up shows why and goes
// on without the port, as the Linux start-up table's first case shows. The port's calls stay in
// this file, since the serial layer's header and windows.h do not go into one file.
#pragma once

#include "AnsweredBoxes.h"

#include <vector>

// Creates Form1 (on the test's main thread, which is then the window's thread) and returns the
// boxes that start-up showed. The port's handle is left as start-up leaves it.
std::vector<TAnsweredBox> StartConsoleWithoutPort();

// Start-up left the port's handle unset.
bool ConsoleHasNoPort();

// Opens the window's port as start-up would (PortOps' OpenPort), without a receiver; false when it
// does not open.
bool OpenConsolePort(const char* Name, const char* Settings);

// Closes the window's port, if open, and deletes Form1.
void EndConsole();
