#include "WireCodes.h"

#include "vcl/SysUtils.h"

int BillTypeOf(std::uint8_t TypeByte) {
    return 1 + (TypeByte & 0x0F);
}

String ReceiveLine(std::uint8_t Code) {
    return "Receive [0x" + IntToHex(Code, 2) + "]";
}

String EscrowLine(std::uint8_t TypeByte) {
    return "Receive [0x81][0x" + IntToHex(TypeByte & 0x0F, 2) + "]";
}

String SendLine(std::uint8_t Code) {
    // The operator's enable and disable codes are logged with one blank, every other with six.
    const bool toggle = Code == WireCode::Disable || Code == WireCode::Enable;
    return String(toggle ? "Send " : "Send      ") + "[0x" + IntToHex(Code, 2) + "]";
}
