// ba-journal reads what the console's own writer (TJournal) puts in a file: the batches with their
// packed events, a command's byte, Readme's lines, and the session it begins and ends.
#include "Journal.h"
#include "JournalEvents.h"
#include "JournalFolder.h"
#include "ReaderJournalFile.h"
#include "ReaderProgram.h"

#include <gtest/gtest.h>

namespace {

std::int64_t At(int Second) {
    return Utc(2024, 1, 5, 10, 0, Second);
}

TJournalEntry EntryAt(std::int64_t TimeUs, TJournalEntry::TKind Kind) {
    TJournalEntry entry;
    entry.Kind = Kind;
    entry.TimeUs = TimeUs;
    return entry;
}

// A power-up report answered, and a bill of type 4 accepted at once and credited.
TJournalEntry CreditedBatch() {
    using TKind = TBatchEvent::TKind;
    TJournalEntry batch = EntryAt(At(1), TJournalEntry::TKind::Batch);
    // Three reports lie in these bytes: 0x80 at index 0, 0x81 with 0x03 at 1 and 2, and 0x10 at 3.
    // An event's Position is the index where its report starts, so the answer at 1 is logged after
    // [0x81][0x03], not between them.
    batch.Bytes = {0x80, 0x81, 0x03, 0x10};
    AppendBatchEvent(batch.Events, {.Kind = TKind::Answer, .Position = 0, .Code = 0x02});
    // The decision and the credit put no line of their own in the log; of the events, only the two
    // answers show there, as Send.
    AppendBatchEvent(batch.Events, {.Kind = TKind::Decision, .Position = 1, .Code = 4});
    AppendBatchEvent(batch.Events, {.Kind = TKind::Answer, .Position = 1, .Code = 0x02});
    AppendBatchEvent(
        batch.Events,
        {.Kind = TKind::Credit, .Position = 3, .Code = 4, .Count = 1, .Value = 10, .Total = 10});
    // AppendBatchEvent is handed only the packed events, so the entry's own flags are set here to
    // agree with them.
    batch.HoldsCredit = true;
    batch.Answered = true;
    batch.WentOut = true;
    return batch;
}

// CSV with every field shaped "YYYY-MM-DD HH:MM:SS.mmm" as "<time>".
std::string WithTimesMarked(const std::string& Csv) {
    constexpr std::size_t TimeLength = 23;
    std::string marked;
    std::string field;
    const auto flush = [&] {
        // The length is tested first, which keeps the three indexes in range. "2024-01-05
        // 10:00:01.000" has 23 characters, with '-' at 4, the space at 10 and '.' at 19; the
        // digits are not checked.
        const bool time =
            field.size() == TimeLength && field[4] == '-' && field[10] == ' ' && field[19] == '.';
        marked += time ? "<time>" : field;
        field.clear();
    };
    for (const char c : Csv) {
        if (c != ',' && c != '\n') {
            field += c;
            continue;
        }
        flush();
        marked += c;
    }
    // Takes the last field when the text does not end in a newline; otherwise the field is empty
    // and adds nothing.
    flush();
    return marked;
}

// The journal ends when this function returns, which writes what is still queued and the session's
// end, so the file must be read only afterwards. Any notice from the journal fails the test.
void WriteASession(const std::string& Path) {
    TJournal journal(Path, {"/dev/ttyUSB0", "9600,n,8,1", "1.0"}, [](const TJournalNotice& Notice) {
        ADD_FAILURE() << Notice.Path << ": " << Notice.Reason;
    });
    journal.Add(CreditedBatch());
    TJournalEntry status = EntryAt(At(2), TJournalEntry::TKind::Batch);
    // 0x81 comes without its second byte, so the log holds it back until the Expired entry and
    // prints it at 10:00:03, while 0x2F keeps the batch's 10:00:02.
    status.Bytes = {0x2F, 0x81};
    journal.Add(status);
    journal.Add(EntryAt(At(3), TJournalEntry::TKind::Expired));
    TJournalEntry reset = EntryAt(At(4), TJournalEntry::TKind::Sent);
    reset.Code = 0x30;
    reset.Cause = "reset";
    reset.WentOut = true;
    journal.Add(reset);
    TJournalEntry readme = EntryAt(At(5), TJournalEntry::TKind::Action);
    readme.Cause = "Readme";
    // The closing "\r\n" must come out as the end of a single log line, with no carriage return
    // and no empty line after it.
    readme.Text = "Bill acceptor console\r\n";
    journal.Add(readme);
}

TEST(ReaderWriterTest, ReadsWhatTheConsolesWriterWrote) {
    const JournalFolder folder;
    const std::string path = folder.File("journal.db");
    WriteASession(path);

    EXPECT_EQ(RunBaJournal({"log", path}).Out, "2024-01-05 10:00:01.000  Receive [0x80]\n"
                                               "2024-01-05 10:00:01.000  Send      [0x02]\n"
                                               "2024-01-05 10:00:01.000  Receive [0x81][0x03]\n"
                                               "2024-01-05 10:00:01.000  Send      [0x02]\n"
                                               "2024-01-05 10:00:01.000  Receive [0x10]\n"
                                               "2024-01-05 10:00:02.000  Receive [0x2F]\n"
                                               "2024-01-05 10:00:03.000  Receive [0x81]\n"
                                               "2024-01-05 10:00:04.000  Send      [0x30]\n"
                                               "2024-01-05 10:00:05.000  Bill acceptor console\n");
    EXPECT_EQ(RunBaJournal({"credits", path}).Out, "time,session,count,bill_type,value,total\n"
                                                   "2024-01-05 10:00:01.000,1,1,4,10,10\n");
    // The session began and ended now, so its times are only checked to be there.
    EXPECT_EQ(WithTimesMarked(RunBaJournal({"sessions", path}).Out),
              "session,started,ended,port,credits,total\n"
              "1,<time>,<time>,/dev/ttyUSB0,1,10\n");
}

} // namespace
