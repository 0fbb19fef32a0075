/*
 * Decides from the spelling alone whether a port name needs the device prefix.
 */
#include "PortName.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsComPort(std::string_view name) {
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // The size test keeps begin() + 3 in range and refuses a bare "COM", whose empty rest would
    // pass all_of.
    return name.size() > 3 &&
           std::equal(
               name.begin(), name.begin() + 3, "com",
               [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }) &&
           std::all_of(name.begin() + 3, name.end(), isDigit);
}

} // namespace

std::string WindowsNameFor(std::string_view portName) {
    if (IsComPort(portName)) {
        return R"(\\.\)" + std::string(portName);
    }
    return std::string(portName);
}
