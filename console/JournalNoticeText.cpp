/*
 * Words the journal's notices for the operator. TextOf chooses a function by the notice's kind,
 * and each builds three texts from the notice's fields: the message, a further explanation and a
 * single line for standard error. Parts that the message and the error line share are mostly built
 * once, so that both give the same counts.
 */
#include "JournalNoticeText.h"

#include <string>

namespace {

String Entries(std::uint64_t Count) {
    // Only 1 takes the singular: "0 entries", "1 entry", "2 entries".
    return std::to_string(Count) + (Count == 1 ? " entry" : " entries");
}

String Credits(std::uint64_t Count) {
    return std::to_string(Count) + (Count == 1 ? " credit" : " credits");
}

// Kept is the count at the time of the notice and may grow while the file stays unwritable, hence
// "so far".
TJournalNoticeText Failing(const TJournalNotice& N) {
    return {.Message = "The journal " + N.Path + " cannot be written: " + N.Reason,
            .Further = "The console goes on; what it records is kept in memory (" +
                       Entries(N.Kept) +
                       " so far) and will be written as soon as the file can be written again; "
                       "you will be told then.",
            .ErrorLine = N.Path + ": " + N.Reason + "; " + Entries(N.Kept) +
                         " kept, to be written once it can be"};
}

TJournalNoticeText Recovered(const TJournalNotice& N) {
    // Reads as the end of a sentence in the message and after the path in the error line, so it
    // must fit both and carries no full stop.
    const String written = "written again; " + Entries(N.Kept) + " kept meanwhile";
    return {.Message = "The journal " + N.Path + " is " + written + ".",
            .Further = "What was kept while the file could not be written is in it now.",
            .ErrorLine = N.Path + ": " + written};
}

TJournalNoticeText Dropped(const TJournalNotice& N) {
    // "Among them" holds only if Credits counts a part of Dropped and not entries besides it: 3
    // and 1 give "3 entries dropped past the memory bound, 1 credit among them".
    const String lost = Entries(N.Dropped) + " dropped past the memory bound, " +
                        Credits(N.Credits) + " among them";
    return {.Message = "The journal " + N.Path + " has lost entries: " + lost + ".",
            .Further = "The file could not be written for too long to keep everything. A gap "
                       "entry in the journal records what was dropped; the entries kept now "
                       "will be written as soon as the file can be written again.",
            .ErrorLine = N.Path + ": " + lost};
}

// No counts here: this notice's text uses only the path and the reason.
TJournalNoticeText Reopened(const TJournalNotice& N) {
    return {.Message = "The journal " + N.Path + " was begun anew: " + N.Reason,
            .Further = "The entries from now on are written to the new file at that path; a gap "
                       "entry in it records the break.",
            .ErrorLine = N.Path + ": begun anew: " + N.Reason};
}

// At the console's end, so stderr is where it is read.
TJournalNoticeText Abandoned(const TJournalNotice& N) {
    // Dropped counts here what was still unwritten at the end, not what went past the memory
    // bound. The credits are named apart because, as the further text says, this message is their
    // only record.
    const String lost = Entries(N.Dropped) + " not written, " + Credits(N.Credits) +
                        " among them, nor the session's end";
    return {.Message = "The journal " + N.Path +
                       " could not be written before the console ended: " + N.Reason + "; " + lost +
                       ".",
            .Further = "The credits not written are in no record but this message.",
            .ErrorLine = N.Path + ": ended unwritten: " + N.Reason + "; " + lost};
}

} // namespace

TJournalNoticeText TextOf(const TJournalNotice& Notice) {
    using TKind = TJournalNotice::TKind;
    // There is no default, so a compiler that checks switches over enumerations can name a kind
    // left out.
    switch (Notice.Kind) {
    case TKind::Recovered:
        return Recovered(Notice);
    case TKind::Dropped:
        return Dropped(Notice);
    case TKind::Reopened:
        return Reopened(Notice);
    case TKind::Abandoned:
        return Abandoned(Notice);
    case TKind::Failing:
        // Leaves the switch for the return below, which also serves a value that matches no case,
        // so that every path returns a text.
        break;
    }
    return Failing(Notice);
}
