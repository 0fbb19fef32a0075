// The name under which Windows opens the port that CreateFileA is given.
#pragma once

#include <string>
#include <string_view>

// "COMn" (any case) gets the device namespace's "\\.\" before it, without which Windows opens
// only COM1 to COM9; any other name, "\\.\COMn" included, is taken as Windows takes it.
std::string WindowsNameFor(std::string_view portName);
