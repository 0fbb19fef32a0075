// Which device file a port name given to CreateFileA stands for.
#pragma once

#include <string>
#include <string_view>

// "COMn" (any case, optionally behind "\\.\") is /dev/ttyS<n-1>; any other name is taken as the
// device's path.
std::string DevicePathFor(std::string_view portName);
