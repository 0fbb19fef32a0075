/*
 * Calls parseArguments with lists of command-line words and checks the options, the help flag and
 * the error text that come back. No simulator is started, and the paths are compared as given.
 */
#include "Options.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::seconds;
using Arguments = std::vector<std::string>;

// The optionals tell an option that was left out from one that was given, so they must stay empty
// instead of holding a default.
TEST(SimOptions, DefaultToALinkInTheCurrentFolderAndNoDemo) {
    const ParsedArguments parsed = parseArguments({});
    EXPECT_EQ(parsed.error, "");
    EXPECT_FALSE(parsed.helpWanted);
    EXPECT_EQ(parsed.options.linkPath, "./ba-sim.tty");
    EXPECT_FALSE(parsed.options.scriptPath.has_value());
    EXPECT_FALSE(parsed.options.demoInterval.has_value());
    EXPECT_FALSE(parsed.options.seed.has_value());
    EXPECT_EQ(parsed.options.escrowTimeout, seconds(30));
}

// 4294967295 is the largest 32-bit value, so the seed must not pass through a signed int. The
// --help flag is set beside the other options and does not replace them.
TEST(SimOptions, ReadEveryOption) {
    const ParsedArguments parsed =
        parseArguments({"--link", "/tmp/acceptor", "--script", "bills.txt", "--demo", "7", "--seed",
                        "4294967295", "--escrow-timeout", "5", "--help"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.helpWanted);
    EXPECT_EQ(parsed.options.linkPath, "/tmp/acceptor");
    EXPECT_EQ(parsed.options.scriptPath, "bills.txt");
    EXPECT_EQ(parsed.options.demoInterval, seconds(7));
    EXPECT_EQ(parsed.options.seed, 4294967295u);
    EXPECT_EQ(parsed.options.escrowTimeout, seconds(5));
}

// The word after --demo is its interval unless it is another option: in "--demo --seed 3" the
// interval falls back to 4 s, and 3 goes to the seed.
TEST(SimOptions, DemoIntervalIsOptional) {
    EXPECT_EQ(parseArguments({"--demo"}).options.demoInterval, seconds(4));
    const ParsedArguments parsed = parseArguments({"--demo", "--seed", "3"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.demoInterval, seconds(4));
    EXPECT_EQ(parsed.options.seed, 3u);
}

struct WrongArguments {
    Arguments arguments;
    const char* message;
};

// Each argument gets its own quotes, so that an empty one can still be seen.
void PrintTo(const WrongArguments& row, std::ostream* out) {
    for (const std::string& argument : row.arguments)
        *out << '"' << argument << "\" ";
}

class SimBadArguments : public testing::TestWithParam<WrongArguments> {};

TEST_P(SimBadArguments, AreExplained) {
    EXPECT_EQ(parseArguments(GetParam().arguments).error, GetParam().message);
}

// 4294967296 is one past the largest seed, and "2s" shows that a number with a unit is turned down
// whole instead of being read as 2. "--demo 0" is a bad value, while in "--demo --bogus" the
// second word is not taken as an interval and is reported as an option of its own.
INSTANTIATE_TEST_SUITE_P(
    Sim, SimBadArguments,
    testing::Values(WrongArguments{{"--link"}, "--link needs a value"},
                    WrongArguments{{"--link", ""}, "bad value '' for --link"},
                    WrongArguments{{"--script"}, "--script needs a value"},
                    WrongArguments{{"--demo", "0"}, "bad value '0' for --demo"},
                    WrongArguments{{"--seed", "-1"}, "bad value '-1' for --seed"},
                    WrongArguments{{"--seed", "4294967296"}, "bad value '4294967296' for --seed"},
                    WrongArguments{{"--escrow-timeout", "0"}, "bad value '0' for --escrow-timeout"},
                    WrongArguments{{"--escrow-timeout", "2s"},
                                   "bad value '2s' for --escrow-timeout"},
                    WrongArguments{{"--verbose"}, "unknown option '--verbose'"},
                    WrongArguments{{"ba-sim.tty"}, "unknown option 'ba-sim.tty'"},
                    WrongArguments{{"--demo", "--bogus"}, "unknown option '--bogus'"}));

} // namespace
