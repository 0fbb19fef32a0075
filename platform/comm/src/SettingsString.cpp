#include "SettingsString.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the last positional field asks for; leaving it out turns flow control off.
enum class Flow { None, Software, Hardware };

// Every field a settings string can name; the ones it does not name stay empty.
struct NamedSettings {
    std::optional<DWORD> baud;
    std::optional<BYTE> parity;
    std::optional<BYTE> dataBits;
    std::optional<BYTE> stopBits;
    std::optional<Flow> flow;
    std::optional<bool> xon;
    std::optional<bool> outCts;
    std::optional<bool> outDsr;
    std::optional<bool> inDsr;
    std::optional<DWORD> dtr;
    std::optional<DWORD> rts;
    std::optional<bool> infiniteTimeout;
};

// The only blank the syntax knows; a tab is an ordinary, and so a wrong, character.
constexpr char kBlank = ' ';

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string_view WithoutLeadingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlank);
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view Trimmed(std::string_view text) {
    text = WithoutLeadingBlanks(text);
    return text.substr(0, text.find_last_not_of(kBlank) + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

// The words between blanks; a run of blanks separates like one.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (const std::string_view part : Split(text, kBlank)) {
        if (!part.empty()) {
            words.push_back(part);
        }
    }
    return words;
}

// "com<n>" with blanks and a colon after it, each optional, names the port; the rest is the
// settings. Text without that prefix is all settings. "com0" names no port and fails.
std::optional<std::string_view> WithoutPortName(std::string_view text) {
    if (!text.starts_with("com")) {
        return text;
    }
    const std::string_view rest = text.substr(3);
    const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    if (digits == 0) {
        return text;
    }
    if (rest.substr(0, digits).find_first_not_of('0') == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view settings = rest.substr(digits);
    if (!settings.empty() && settings.front() != kBlank && settings.front() != ':') {
        return std::nullopt;
    }
    settings = WithoutLeadingBlanks(settings);
    if (settings.starts_with(':')) {
        settings = WithoutLeadingBlanks(settings.substr(1));
    }
    return settings;
}

std::optional<DWORD> ParseBaud(std::string_view text) {
    // The two-digit abbreviations of the old mode command.
    static constexpr std::pair<std::string_view, DWORD> kAbbreviations[] = {
        {"11", 110},  {"15", 150},  {"30", 300},  {"60", 600},   {"12", 1200},
        {"24", 2400}, {"48", 4800}, {"96", 9600}, {"19", 19200},
    };
    for (const auto& [abbreviation, baud] : kAbbreviations) {
        if (text == abbreviation) {
            return baud;
        }
    }
    // Any other number is the speed as written, 0 included: whether the device can run it is
    // for SetCommState to say.
    DWORD baud = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), baud);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return baud;
}

std::optional<BYTE> ParseParity(std::string_view text) {
    static constexpr std::pair<std::string_view, BYTE> kParities[] = {
        {"n", NOPARITY}, {"o", ODDPARITY}, {"e", EVENPARITY}, {"m", MARKPARITY}, {"s", SPACEPARITY},
    };
    for (const auto& [name, parity] : kParities) {
        if (text == name) {
            return parity;
        }
    }
    return std::nullopt;
}

std::optional<BYTE> ParseDataBits(std::string_view text) {
    if (text.size() == 1 && text[0] >= '5' && text[0] <= '8') {
        return static_cast<BYTE>(text[0] - '0');
    }
    return std::nullopt;
}

std::optional<BYTE> ParseStopBits(std::string_view text) {
    if (text == "1") {
        return ONESTOPBIT;
    }
    if (text == "1.5") {
        return ONE5STOPBITS;
    }
    if (text == "2") {
        return TWOSTOPBITS;
    }
    return std::nullopt;
}

std::optional<Flow> ParseFlow(std::string_view text) {
    if (text == "x") {
        return Flow::Software;
    }
    if (text == "p") {
        return Flow::Hardware;
    }
    return std::nullopt;
}

std::optional<bool> ParseOnOff(std::string_view text) {
    if (text == "on") {
        return true;
    }
    if (text == "off") {
        return false;
    }
    return std::nullopt;
}

std::optional<DWORD> ParseDtr(std::string_view text) {
    if (text == "hs") {
        return DTR_CONTROL_HANDSHAKE;
    }
    if (const auto on = ParseOnOff(text)) {
        return *on ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    }
    return std::nullopt;
}

std::optional<DWORD> ParseRts(std::string_view text) {
    if (text == "hs") {
        return RTS_CONTROL_HANDSHAKE;
    }
    if (text == "tg") {
        return RTS_CONTROL_TOGGLE;
    }
    if (const auto on = ParseOnOff(text)) {
        return *on ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    }
    return std::nullopt;
}

// Stores a parsed value into its slot; fails when it does not parse or the slot is taken.
template <typename T, typename Parser>
bool Store(std::optional<T>& slot, std::string_view text, Parser parse) {
    const auto value = parse(text);
    if (!value || slot) {
        return false;
    }
    slot = *value;
    return true;
}

// An empty positional field (or one left off the end) leaves its setting as it was.
template <typename T, typename Parser>
bool StorePositional(std::optional<T>& slot, std::string_view field, Parser parse) {
    return field.empty() || Store(slot, field, parse);
}

bool ParsePositional(std::string_view text, NamedSettings& named) {
    std::vector<std::string_view> fields = Split(text, ',');
    if (fields.size() > 5) {
        return false;
    }
    for (std::string_view& field : fields) {
        field = Trimmed(field);
    }
    // A string that names nothing is no setting.
    if (std::ranges::all_of(fields, &std::string_view::empty)) {
        return false;
    }
    fields.resize(5);
    if (!(StorePositional(named.baud, fields[0], ParseBaud) &&
          StorePositional(named.parity, fields[1], ParseParity) &&
          StorePositional(named.dataBits, fields[2], ParseDataBits) &&
          StorePositional(named.stopBits, fields[3], ParseStopBits) &&
          StorePositional(named.flow, fields[4], ParseFlow))) {
        return false;
    }
    named.flow = named.flow.value_or(Flow::None);
    if (!named.stopBits && named.baud == 110) {
        named.stopBits = TWOSTOPBITS;
    }
    return true;
}

bool StoreKeyword(std::string_view key, std::string_view value, NamedSettings& named) {
    if (key == "baud") {
        return Store(named.baud, value, ParseBaud);
    }
    if (key == "parity") {
        return Store(named.parity, value, ParseParity);
    }
    if (key == "data") {
        return Store(named.dataBits, value, ParseDataBits);
    }
    if (key == "stop") {
        return Store(named.stopBits, value, ParseStopBits);
    }
    if (key == "xon") {
        return Store(named.xon, value, ParseOnOff);
    }
    if (key == "octs") {
        return Store(named.outCts, value, ParseOnOff);
    }
    if (key == "odsr") {
        return Store(named.outDsr, value, ParseOnOff);
    }
    if (key == "idsr") {
        return Store(named.inDsr, value, ParseOnOff);
    }
    if (key == "dtr") {
        return Store(named.dtr, value, ParseDtr);
    }
    if (key == "rts") {
        return Store(named.rts, value, ParseRts);
    }
    if (key == "to") {
        return Store(named.infiniteTimeout, value, ParseOnOff);
    }
    return false;
}

// Keywords are separated by blanks, and none may come first. A blank beside "=" parts a
// keyword from its value, so that string fails too. Without "stop=" the string still sets the
// stop bits, as the mode command does.
bool ParseKeywords(std::string_view text, NamedSettings& named) {
    if (text.starts_with(kBlank)) {
        return false;
    }
    for (const std::string_view word : Words(text)) {
        const std::size_t equals = word.find('=');
        if (equals == std::string_view::npos ||
            !StoreKeyword(word.substr(0, equals), word.substr(equals + 1), named)) {
            return false;
        }
    }
    if (!named.stopBits) {
        named.stopBits = named.baud == 110 ? TWOSTOPBITS : ONESTOPBIT;
    }
    return true;
}

// The old form's flow setting decides all six flow control fields.
void ApplyFlow(Flow flow, DCB& dcb) {
    const bool software = flow == Flow::Software;
    const bool hardware = flow == Flow::Hardware;
    dcb.fOutX = software;
    dcb.fInX = software;
    dcb.fOutxCtsFlow = hardware;
    dcb.fOutxDsrFlow = hardware;
    dcb.fDtrControl = hardware ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_ENABLE;
    dcb.fRtsControl = hardware ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
}

// "to=" belongs to the timeouts, which a DCB does not hold: it is read and has no effect here.
// Parity checking (fParity) is the caller's to set: the parity letter does not change it.
void Apply(const NamedSettings& named, DCB& dcb) {
    if (named.baud) {
        dcb.BaudRate = *named.baud;
    }
    if (named.parity) {
        dcb.Parity = *named.parity;
    }
    if (named.dataBits) {
        dcb.ByteSize = *named.dataBits;
    }
    if (named.stopBits) {
        dcb.StopBits = *named.stopBits;
    }
    if (named.flow) {
        ApplyFlow(*named.flow, dcb);
    }
    if (named.xon) {
        dcb.fOutX = *named.xon;
        dcb.fInX = *named.xon;
    }
    if (named.outCts) {
        dcb.fOutxCtsFlow = *named.outCts;
    }
    if (named.outDsr) {
        dcb.fOutxDsrFlow = *named.outDsr;
    }
    if (named.inDsr) {
        dcb.fDsrSensitivity = *named.inDsr;
    }
    if (named.dtr) {
        dcb.fDtrControl = *named.dtr;
    }
    if (named.rts) {
        dcb.fRtsControl = *named.rts;
    }
}

} // namespace

bool ApplySettingsString(std::string_view text, DCB& dcb) {
    const std::string lowered = Lowered(text);
    const std::optional<std::string_view> settings = WithoutPortName(lowered);
    if (!settings) {
        return false;
    }
    NamedSettings named;
    const bool keywordForm = settings->find('=') != std::string_view::npos;
    if (!(keywordForm ? ParseKeywords(*settings, named) : ParsePositional(*settings, named))) {
        return false;
    }
    Apply(named, dcb);
    return true;
}

BOOL BuildCommDCBA(LPCSTR lpDef, DCB* lpDCB) {
    if (lpDef == nullptr || lpDCB == nullptr) {
        errno = EINVAL;
        return FALSE;
    }
    if (!ApplySettingsString(lpDef, *lpDCB)) {
        errno = EINVAL;
        return FALSE;
    }
    return TRUE;
}
