#include "WireCodes.h"

#include "vcl/SysUtils.h"

#include <array>

namespace {

using LinesByCode = std::array<String, 256>;

// The line of every code, made once: a line is logged for every byte received, so none is
// formatted on the way.
LinesByCode LinesOf(const String& Before, const String& After) {
    LinesByCode lines;
    for (std::size_t code = 0; code < lines.size(); ++code)
        lines[code] = Before + IntToHex(static_cast<int>(code), 2) + After;
    return lines;
}

} // namespace

int BillTypeOf(std::uint8_t TypeByte) {
    return 1 + (TypeByte & 0x0F);
}

const String& ReceiveLine(std::uint8_t Code) {
    static const LinesByCode lines = LinesOf("Receive [0x", "]");
    return lines[Code];
}

const String& EscrowLine(std::uint8_t TypeByte) {
    static const LinesByCode lines = LinesOf("Receive [0x81][0x", "]");
    return lines[TypeByte & 0x0F];
}

const String& SendLine(std::uint8_t Code) {
    // The operator's enable and disable codes are logged with one blank, every other with six.
    static const LinesByCode lines = LinesOf("Send      [0x", "]");
    static const LinesByCode toggles = LinesOf("Send [0x", "]");
    const bool toggle = Code == WireCode::Disable || Code == WireCode::Enable;
    return (toggle ? toggles : lines)[Code];
}
