/*
 * Sorts single bytes into status codes, turns bill types into wire codes and formats codes for
 * messages.
 */
#include "DeviceCodes.h"

#include <cstdio>

namespace code {

bool isStatus(std::uint8_t value) {
    return endsEscrow(value) || value == OtherStatus;
}

bool endsEscrow(std::uint8_t status) {
    return status >= FirstEscrowEnding && status <= LastEscrowEnding;
}

bool isBillType(int type) {
    return type >= FirstBillType && type <= LastBillType;
}

std::uint8_t billTypeByte(int type) {
    // Types 1 to 16 become 0x40 to 0x4F; the range is not checked here.
    return static_cast<std::uint8_t>(FirstBillTypeByte + type - FirstBillType);
}

std::string text(std::uint8_t value) {
    char digits[5];
    std::snprintf(digits, sizeof digits, "0x%02X", static_cast<unsigned>(value));
    return digits;
}

} // namespace code
