/*
 * Runs parseCommand over two tables, one of lines it reads and one of lines it turns down, and
 * compares each outcome with its row. A ParsedLine carries an optional command and an error text,
 * and the tables pin three outcomes: a command without an error, neither of them for a blank or
 * comment-only line, and an error without a command. The messages are compared whole, so rewording
 * one in the parser means changing its row here.
 */
#include "Command.h"

#include <gtest/gtest.h>

namespace {

using Kind = Command::Kind;

struct CommandRow {
    const char* line;
    // Empty for a line that holds no command; that still counts as read, with an empty error.
    std::optional<Kind> kind;
    // Stays 0 for commands without an argument, and is compared for them too, so the parser must
    // leave it at 0 there.
    unsigned value = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandRow; without it a failure would show the row's raw bytes.
void PrintTo(const CommandRow& row, std::ostream* out) {
    *out << '"' << row.line << '"';
}

class SimValidCommand : public testing::TestWithParam<CommandRow> {};

TEST_P(SimValidCommand, IsRead) {
    const CommandRow& row = GetParam();
    const ParsedLine parsed = parseCommand(row.line);
    EXPECT_EQ(parsed.error, "");
    // An ASSERT, because the lines below dereference parsed.command, which must hold a value
    // whenever row.kind does.
    ASSERT_EQ(parsed.command.has_value(), row.kind.has_value());
    if (row.kind) {
        EXPECT_EQ(parsed.command->kind, *row.kind);
        EXPECT_EQ(parsed.command->value, row.value);
    }
}

// The rows fix the number bases: bill and wait read decimal, status and send hex, so "status 29"
// means 0x29, which is 41.
INSTANTIATE_TEST_SUITE_P(
    Sim, SimValidCommand,
    testing::Values(
        CommandRow{"bill 3", Kind::Bill, 3}, CommandRow{"  bill\t16 \r", Kind::Bill, 16},
        CommandRow{"bill 1 # the smallest", Kind::Bill, 1},
        CommandRow{"status 2F", Kind::Status, 0x2F}, CommandRow{"status 2f", Kind::Status, 0x2F},
        CommandRow{"status 0x20", Kind::Status, 0x20}, CommandRow{"status 29", Kind::Status, 0x29},
        CommandRow{"send 00", Kind::Send, 0x00}, CommandRow{"send ff", Kind::Send, 0xFF},
        CommandRow{"wait 0", Kind::Wait, 0}, CommandRow{"wait 3600000", Kind::Wait, 3'600'000},
        CommandRow{"powerup", Kind::PowerUp}, CommandRow{"quit", Kind::Quit},
        CommandRow{"help", Kind::Help}, CommandRow{"", std::nullopt},
        CommandRow{"   ", std::nullopt}, CommandRow{"# bill 3", std::nullopt},
        CommandRow{"  #", std::nullopt}));

struct ErrorRow {
    const char* line;
    const char* message;
};

void PrintTo(const ErrorRow& row, std::ostream* out) {
    *out << '"' << row.line << '"';
}

class SimWrongCommand : public testing::TestWithParam<ErrorRow> {};

TEST_P(SimWrongCommand, IsExplainedAndGivesNoCommand) {
    const ParsedLine parsed = parseCommand(GetParam().line);
    EXPECT_FALSE(parsed.command.has_value());
    EXPECT_EQ(parsed.error, GetParam().message);
}

// Ranges are tried just past their ends: 0 and 17 for bill, 1F and 2A for status, 100 for send.
// 99999999999 does not fit in 32 bits and must be reported like the others, not wrap round to a
// small number.
INSTANTIATE_TEST_SUITE_P(
    Sim, SimWrongCommand,
    testing::Values(
        ErrorRow{"bill 0", "bill takes a bill type from 1 to 16, not '0'"},
        ErrorRow{"bill 17", "bill takes a bill type from 1 to 16, not '17'"},
        ErrorRow{"bill 0x3", "bill takes a bill type from 1 to 16, not '0x3'"},
        ErrorRow{"bill 99999999999", "bill takes a bill type from 1 to 16, not '99999999999'"},
        ErrorRow{"bill", "bill takes one argument: a bill type from 1 to 16"},
        ErrorRow{"bill 3 4", "bill takes one argument: a bill type from 1 to 16"},
        ErrorRow{"status 2A", "status takes a status code in hex, 20 to 29 or 2F, not '2A'"},
        ErrorRow{"status 1F", "status takes a status code in hex, 20 to 29 or 2F, not '1F'"},
        ErrorRow{"status 12F", "status takes a status code in hex, 20 to 29 or 2F, not '12F'"},
        ErrorRow{"send 100", "send takes a byte in hex, 00 to FF, not '100'"},
        ErrorRow{"send -1", "send takes a byte in hex, 00 to FF, not '-1'"},
        ErrorRow{"send 0x", "send takes a byte in hex, 00 to FF, not '0x'"},
        ErrorRow{"wait 3600001", "wait takes milliseconds, 0 to 3600000, not '3600001'"},
        ErrorRow{"wait 1.5", "wait takes milliseconds, 0 to 3600000, not '1.5'"},
        ErrorRow{"quit now", "quit takes no argument"},
        ErrorRow{"Bill 3", "unknown command 'Bill' (try help)"},
        ErrorRow{"insert 3", "unknown command 'insert' (try help)"}));

} // namespace
