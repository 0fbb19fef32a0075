/*
 * Recognises COM port names and maps them to device paths, with one parser behind both the plain
 * mapping and the device query, so the two number ports alike.
 */
#include "DeviceName.h"
#include "comm/Comm.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

namespace {

std::optional<unsigned> ComPortNumber(std::string_view name) {
    constexpr std::string_view kDevicePrefix = R"(\\.\)";
    if (name.starts_with(kDevicePrefix)) {
        name.remove_prefix(kDevicePrefix.size());
    }
    if (name.size() < 4) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != "com"[i]) {
            return std::nullopt;
        }
    }
    const std::string_view digits = name.substr(3);
    unsigned number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The digits must fill the rest of the name, so "COM3x" fails, as does a number too big for
    // unsigned. Zero is refused because the path uses number - 1, which would wrap.
    if (error != std::errc{} || end != digits.data() + digits.size() || number == 0) {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::string DevicePathFor(std::string_view portName) {
    if (const auto number = ComPortNumber(portName)) {
        return "/dev/ttyS" + std::to_string(*number - 1);
    }
    return std::string(portName);
}

DWORD QueryDosDeviceA(LPCSTR lpDeviceName, LPSTR lpTargetPath, DWORD ucchMax) {
    const std::string_view name = lpDeviceName ? lpDeviceName : "";
    // The parser accepts the prefix, so it is ruled out here first: this query takes only the bare
    // name.
    if (name.starts_with(R"(\\.\)") || !ComPortNumber(name)) {
        errno = ENOENT;
        return 0;
    }
    const std::string path = DevicePathFor(name);
    // Two NULs end the list: "COM3" gives "/dev/ttyS2", 10 characters, so 12 must fit and 12 is
    // returned.
    if (lpTargetPath == nullptr || ucchMax < path.size() + 2) {
        errno = EINVAL;
        return 0;
    }
    std::memcpy(lpTargetPath, path.c_str(), path.size() + 1);
    lpTargetPath[path.size() + 1] = '\0';
    return static_cast<DWORD>(path.size() + 2);
}
