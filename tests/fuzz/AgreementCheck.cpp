/*
 * Compares the console with its model after each event and ends the process at the first
 * difference. The caller must have applied the event to both before AfterEvent, which compares
 * state, log, sent bytes and messages in that order. AtEnd then covers what the single steps skip:
 * the whole log and leftover bytes. Every check goes through Require, which reports the current
 * FContext.
 */
#include "AgreementCheck.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

std::string Show(const ConsoleView& V) {
    std::ostringstream out;
    out << "EscrowActive " << V.EscrowActive << ", DecisionPending " << V.DecisionPending
        << ", BillValue " << V.BillValue << ", CreditCount " << V.CreditCount << ", Accept "
        << V.AcceptEnabled << ", Reject " << V.RejectEnabled << ", toggle '" << V.ToggleCaption
        << "', panels " << V.CountShown << " " << V.EscrowShown << " " << V.CreditShown << ", link "
        << V.LinkShown;
    return out.str();
}

std::string Show(const Bytes& B) {
    std::ostringstream out;
    // Without the cast the stream would print each byte as a character, not as a hex number.
    for (const std::uint8_t byte : B)
        out << std::hex << static_cast<int>(byte) << ' ';
    return out.str();
}

} // namespace

void AgreementCheck::AfterEvent(std::size_t Index, const Event& E, const EventEffects& Expected) {
    // Set before the first check, so that a failure names this event.
    FContext = "event " + std::to_string(Index) + " (" + Describe(E) + ")";
    const ConsoleView seen = FConsole.View();
    // Tested apart from the model, since a comparison alone would pass if both sides held the same
    // value outside 0 and 1.
    Require(seen.EscrowActive == 0 || seen.EscrowActive == 1, "EscrowActive is not 0 or 1");
    Require(seen.DecisionPending == 0 || seen.DecisionPending == 1,
            "DecisionPending is not 0 or 1");
    Require(seen == FModel.View(),
            "state\n  seen     " + Show(seen) + "\n  expected " + Show(FModel.View()));
    CheckLog(Expected.UntouchedLines);
    // Only the expected number of bytes is asked for here; AtEnd asks for the unexplained ones.
    const Bytes sent = FConsole.TakeSent(Expected.Sent.size());
    Require(sent == Expected.Sent,
            "sent bytes\n  seen     " + Show(sent) + "\n  expected " + Show(Expected.Sent));
    CheckMessages(FConsole.TakeMessages(), Expected.Messages);
}

void AgreementCheck::AtEnd() {
    FContext = "the end of the input";
    CheckLog(0); // the lines that the events left alone are as they were too
    const Bytes extra = FConsole.TakeUnexpected();
    Require(extra.empty(), "bytes sent that no event explains: " + Show(extra));
}

void AgreementCheck::CheckLog(std::size_t Untouched) {
    const std::vector<std::string>& expected = FModel.Log();
    const int count = FConsole.LogCount();
    // Equal counts come first, so every index in the loop below exists on both sides.
    Require(count == static_cast<int>(expected.size()), "the log has " + std::to_string(count) +
                                                            " lines, expected " +
                                                            std::to_string(expected.size()));
    for (std::size_t i = Untouched; i < expected.size(); ++i) {
        const std::string line = FConsole.LogLine(static_cast<int>(i));
        Require(line == expected[i], "log line " + std::to_string(i) + " is '" + line +
                                         "', expected '" + expected[i] + "'");
    }
}

void AgreementCheck::CheckMessages(const std::vector<std::string>& Shown,
                                   const std::vector<std::string>& Expected) const {
    // The loop indexes Expected by the size of Shown, which holds only because unequal sizes have
    // already aborted.
    Require(Shown.size() == Expected.size(), std::to_string(Shown.size()) +
                                                 " messages shown, expected " +
                                                 std::to_string(Expected.size()));
    for (std::size_t i = 0; i < Shown.size(); ++i)
        Require(Shown[i] == Expected[i], "message " + std::to_string(i) + " is \"" + Shown[i] +
                                             "\", expected \"" + Expected[i] + "\"");
}

void AgreementCheck::Require(bool Holds, const std::string& What) const {
    if (Holds)
        return;
    std::fprintf(stderr, "handling fuzzer: after %s: %s\n", FContext.c_str(), What.c_str());
    // Never returns on a failure, so later checks can build on earlier ones.
    std::abort();
}
