#include "WireCodes.h"

#include "vcl/SysUtils.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

String Bracketed(std::uint8_t Code) {
    return "[0x" + IntToHex(Code, 2) + "]";
}

// The line FormOf gives each of Codes, made once: a line is logged for every byte received, so
// none is formatted on the way.
template <typename Form, std::size_t... Codes>
std::array<TLastingLine, sizeof...(Codes)> LinesOf(Form FormOf, std::index_sequence<Codes...>) {
    return {TLastingLine(FormOf(static_cast<std::uint8_t>(Codes)))...};
}

} // namespace

bool HasLogLine(std::uint8_t Code) {
    switch (Code) {
    case WireCode::Credited:
    case WireCode::Returned:
    case WireCode::OtherStatus:
    case WireCode::PowerUpFirst:
    case WireCode::PowerUpSecond:
        return true;
    default:
        return Code >= WireCode::FirstEscrowEnding && Code <= WireCode::LastEscrowEnding;
    }
}

int BillTypeOf(std::uint8_t TypeByte) {
    return 1 + (TypeByte & 0x0F);
}

const TLastingLine& ReceiveLine(std::uint8_t Code) {
    static const auto lines =
        LinesOf([](std::uint8_t Each) { return "Receive " + Bracketed(Each); },
                std::make_index_sequence<256>());
    return lines[Code];
}

const TLastingLine& EscrowLine(std::uint8_t TypeByte) {
    static const auto lines =
        LinesOf([](std::uint8_t Low) { return "Receive [0x81]" + Bracketed(Low); },
                std::make_index_sequence<16>());
    return lines[TypeByte & 0x0F];
}

const TLastingLine& SendLine(std::uint8_t Code) {
    // The operator's enable and disable codes are logged with one blank, every other with six.
    static const auto lines = LinesOf(
        [](std::uint8_t Each) {
            const bool toggle = Each == WireCode::Disable || Each == WireCode::Enable;
            return (toggle ? "Send " : "Send      ") + Bracketed(Each);
        },
        std::make_index_sequence<256>());
    return lines[Code];
}
