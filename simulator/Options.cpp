/*
 * Turns the argument list into Options, or into one error message. ArgumentReader walks the list
 * with next_, which every option and every value taken moves forward, and hands each value to a
 * converter that answers nullopt when it refuses the text. An option given twice keeps its last
 * value.
 */
#include "Options.h"

#include <charconv>
#include <limits>

namespace {

constexpr std::chrono::seconds DefaultDemoInterval{4};
// One day.
constexpr unsigned LongestSeconds = 86'400;

// Accepts digits only: from_chars skips no spaces and takes no plus sign, nor a minus for an
// unsigned type. A number too large sets error, and in "12x" the conversion stops before the end,
// so both give nullopt.
std::optional<unsigned long> decimal(const std::string& text) {
    unsigned long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<std::chrono::seconds> seconds(const std::string& text) {
    const auto value = decimal(text);
    if (!value || *value == 0 || *value > LongestSeconds)
        return std::nullopt;
    return std::chrono::seconds(*value);
}

std::optional<std::uint32_t> seed(const std::string& text) {
    const auto value = decimal(text);
    // Checked before the cast, which would turn 4294967296 into seed 0.
    if (!value || *value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

std::optional<std::string> nonEmpty(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional(text);
}

class ArgumentReader {
public:
    // Keeps a reference, so the list must outlive the reader.
    explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    ParsedArguments read() {
        // The first error ends the reading, so its message is not overwritten. --help does not end
        // it: a wrong option after --help is still reported.
        while (parsed_.error.empty() && next_ < arguments_.size())
            readOption(arguments_[next_++]);
        return parsed_;
    }

private:
    void readOption(const std::string& option) {
        Options& options = parsed_.options;
        if (option == "--help")
            parsed_.helpWanted = true;
        else if (option == "--link")
            readValue(option, options.linkPath, nonEmpty);
        else if (option == "--script")
            readValue(option, options.scriptPath, nonEmpty);
        else if (option == "--demo")
            readDemo();
        else if (option == "--seed")
            readValue(option, options.seed, seed);
        else if (option == "--escrow-timeout")
            readValue(option, options.escrowTimeout, seconds);
        else
            parsed_.error = "unknown option '" + option + "'";
    }

    template <typename Value, typename Convert>
    void readValue(const std::string& option, Value& value, Convert convert) {
        // read() has already moved next_ past the option, so it stands at the value, if there is
        // one.
        if (next_ == arguments_.size()) {
            parsed_.error = option + " needs a value";
            return;
        }
        // The next argument is taken whatever it looks like: "--link --demo" sets the path to
        // "--demo".
        const std::string& text = arguments_[next_++];
        const auto converted = convert(text);
        if (!converted) {
            parsed_.error = "bad value '" + text + "' for " + option;
            return;
        }
        value = *converted;
    }

    // The interval after --demo is optional: it is taken when the next argument is a number.
    void readDemo() {
        Options& options = parsed_.options;
        // decimal() decides whether the argument belongs to --demo, and seconds() whether it is in
        // range. So "--demo 0" is a bad value rather than the default, while "--demo --seed 5"
        // uses 4 seconds and leaves "--seed" to be read as the next option.
        if (next_ < arguments_.size() && decimal(arguments_[next_]))
            readValue("--demo", options.demoInterval, seconds);
        else
            options.demoInterval = DefaultDemoInterval;
    }

    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
    ParsedArguments parsed_;
};

} // namespace

ParsedArguments parseArguments(const std::vector<std::string>& arguments) {
    return ArgumentReader(arguments).read();
}

const char* usage() {
    return "usage: ba-sim [--link PATH] [--script FILE] [--demo [SECONDS]] [--seed N]\n"
           "              [--escrow-timeout SECONDS] [--help]\n"
           "Plays a bill acceptor on a pseudo-terminal and links PATH (default ./ba-sim.tty)\n"
           "to its device, for the console to open. Commands come from FILE, then from\n"
           "standard input; every byte on the line is logged on standard error.\n"
           "  --link PATH               where to put the link to the device\n"
           "  --script FILE             run the commands in FILE first\n"
           "  --demo [SECONDS]          put in a random bill every SECONDS (default 4),\n"
           "                            after the script's commands\n"
           "  --seed N                  seed of the demo's bill types (default: random)\n"
           "  --escrow-timeout SECONDS  return a bill left undecided this long (default 30)\n"
           "  --help                    show this text\n";
}
