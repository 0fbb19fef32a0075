/*
 * Turns one line of text into a command or an error message. The line is split into words, the
 * first is looked up in the Verbs table, and the entry found decides how many words are wanted, in
 * which base the argument is read and which values fit. Nothing is thrown for a wrong line: the
 * error text comes back in the result.
 */
#include "Command.h"

#include "DeviceCodes.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// One hour: 60 * 60 * 1000. The wait entry in Verbs repeats the number in its message text.
constexpr unsigned LongestWaitMs = 3'600'000;

bool isBillType(unsigned value) {
    return code::isBillType(static_cast<int>(value));
}
bool isStatusCode(unsigned value) {
    // The range is tested before the cast, which would otherwise cut 0x120 down to 0x20 and let it
    // pass as a status.
    return value <= 0xFF && code::isStatus(static_cast<std::uint8_t>(value));
}
bool isByte(unsigned value) {
    return value <= 0xFF;
}
bool isWait(unsigned value) {
    return value <= LongestWaitMs;
}

struct Verb {
    std::string_view name;
    Command::Kind kind;
    // What the argument is, for messages; empty when the verb takes none.
    std::string_view argument;
    // Base and check are used only with an argument; verbs without one have 0 and nullptr here,
    // and fromWords never takes them to withArgument.
    int base;
    bool (*fits)(unsigned value);
};

constexpr Verb Verbs[] = {
    {"bill", Command::Kind::Bill, "a bill type from 1 to 16", 10, isBillType},
    {"status", Command::Kind::Status, "a status code in hex, 20 to 29 or 2F", 16, isStatusCode},
    {"powerup", Command::Kind::PowerUp, "", 0, nullptr},
    {"send", Command::Kind::Send, "a byte in hex, 00 to FF", 16, isByte},
    {"wait", Command::Kind::Wait, "milliseconds, 0 to 3600000", 10, isWait},
    {"quit", Command::Kind::Quit, "", 0, nullptr},
    {"help", Command::Kind::Help, "", 0, nullptr},
};

// The words are views into the caller's line and valid only as long as its text. A '#' cuts the
// line even inside a word: "bill 3#x" gives "bill" and "3".
std::vector<std::string_view> words(std::string_view line) {
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> found;
    constexpr std::string_view blanks = " \t\r";
    for (auto start = line.find_first_not_of(blanks); start != std::string_view::npos;
         start = line.find_first_not_of(blanks, start)) {
        // The last word has no blank after it; the search then gives npos, which min brings back
        // to the line's end.
        const auto end = std::min(line.find_first_of(blanks, start), line.size());
        found.push_back(line.substr(start, end - start));
        start = end;
    }
    return found;
}

std::optional<unsigned> number(std::string_view text, int base) {
    // from_chars does not accept a 0x prefix itself. "0x2F" becomes "2F" and gives 47; a bare "0x"
    // leaves nothing and is refused.
    if (base == 16 && (text.starts_with("0x") || text.starts_with("0X")))
        text.remove_prefix(2);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be digits: "12x" stops early, "-1" does not parse as unsigned, and a
    // number too large for unsigned sets the error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

ParsedLine withArgument(const Verb& verb, std::string_view text) {
    const auto value = number(text, verb.base);
    // For example, "send 100" reads as 256, above 0xFF, and gives "send takes a byte in hex, 00 to
    // FF, not '100'".
    if (!value || !verb.fits(*value))
        return {std::nullopt, std::string(verb.name) + " takes " + std::string(verb.argument) +
                                  ", not '" + std::string(text) + "'"};
    return {Command{verb.kind, *value}, ""};
}

ParsedLine fromWords(const Verb& verb, const std::vector<std::string_view>& given) {
    // The count includes the verb itself.
    const std::size_t wanted = verb.argument.empty() ? 1 : 2;
    if (given.size() == wanted)
        return wanted == 1 ? ParsedLine{Command{verb.kind}, ""} : withArgument(verb, given[1]);
    if (wanted == 1)
        return {std::nullopt, std::string(verb.name) + " takes no argument"};
    return {std::nullopt,
            std::string(verb.name) + " takes one argument: " + std::string(verb.argument)};
}

} // namespace

ParsedLine parseCommand(std::string_view line) {
    const auto given = words(line);
    if (given.empty())
        return {};
    for (const Verb& verb : Verbs)
        if (given[0] == verb.name)
            return fromWords(verb, given);
    return {std::nullopt, "unknown command '" + std::string(given[0]) + "' (try help)"};
}

const char* commandHelp() {
    return "commands, one per line ('#' starts a comment):\n"
           "  bill N      insert a bill of type N (1 to 16)\n"
           "  status XX   send status report XX (hex, 20 to 29 or 2F)\n"
           "  powerup     report power-up again (0x80, then 0x8F)\n"
           "  send XX     send the raw byte XX (hex, 00 to FF)\n"
           "  wait MS     take no further command for MS milliseconds\n"
           "  quit        end the simulator\n"
           "  help        show this list\n";
}
