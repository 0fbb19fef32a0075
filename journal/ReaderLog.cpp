#include "ReaderLog.h"

#include "WireCodes.h"

#include <algorithm>
#include <vector>

namespace {

// The answers of a batch by the position of the code they answer, in the order they were sent:
// [0] for the report held over from the batch before, [p + 1] for the code at p, and the last for
// any that name no position in the batch, shown after its last line.
std::vector<std::vector<std::uint8_t>> AnswersByPosition(const TJournalLogUnit& Unit) {
    const int count = static_cast<int>(Unit.Entry.Bytes.size());
    std::vector<std::vector<std::uint8_t>> answers(static_cast<std::size_t>(count) + 2);
    for (const TBatchEvent& event : Unit.Events) {
        if (event.Kind != TBatchEvent::TKind::Answer)
            continue;
        const bool inside = event.Position >= -1 && event.Position < count;
        answers[static_cast<std::size_t>(inside ? event.Position + 1 : count + 1)].push_back(
            event.Code);
    }
    return answers;
}

} // namespace

void TLogRebuild::Take(const TJournalLogUnit& Unit) {
    if (FSession != Unit.Session) {
        FSession = Unit.Session;
        FReportHeld = false;
    }
    const TJournalEntry& entry = Unit.Entry;
    switch (entry.Kind) {
    case TJournalEntry::TKind::Batch:
        Batch(Unit);
        return;
    case TJournalEntry::TKind::Sent:
        FOut(entry.TimeUs, SendLine(static_cast<std::uint8_t>(entry.Code)));
        return;
    case TJournalEntry::TKind::Expired:
        FOut(entry.TimeUs, ReceiveLine(WireCode::Escrow));
        FReportHeld = false;
        return;
    default:
        // Clear Memo empties the window, but every line it showed stays in the journal's log.
        if (entry.Cause == "Readme")
            Readme(entry);
        return;
    }
}

void TLogRebuild::Batch(const TJournalLogUnit& Unit) {
    const std::vector<std::uint8_t>& bytes = Unit.Entry.Bytes;
    const auto answers = AnswersByPosition(Unit);
    const auto line = [&](const std::string& Line) { FOut(Unit.Entry.TimeUs, Line); };
    const auto answersAt = [&](std::size_t Slot) {
        for (const std::uint8_t code : answers[Slot])
            line(SendLine(code));
    };
    if (FReportHeld && !bytes.empty()) {
        FReportHeld = false;
        line(EscrowLine(bytes[0]));
    }
    answersAt(0);
    // A type byte is also handled as a code of its own, so the loop visits every byte.
    for (std::size_t p = 0; p < bytes.size(); ++p) {
        if (bytes[p] != WireCode::Escrow) {
            if (HasLogLine(bytes[p]))
                line(ReceiveLine(bytes[p]));
        } else if (p + 1 < bytes.size()) {
            line(EscrowLine(bytes[p + 1]));
        } else {
            FReportHeld = true;
        }
        answersAt(p + 1);
    }
    answersAt(bytes.size() + 1);
}

// Readme puts the text of readme.txt in the window; the journal keeps its lines, each ended by
// CR LF.
void TLogRebuild::Readme(const TJournalEntry& Action) {
    const std::string& text = Action.Text;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find("\r\n", from), text.size());
        FOut(Action.TimeUs, text.substr(from, end - from));
        from = end + 2;
    }
}
