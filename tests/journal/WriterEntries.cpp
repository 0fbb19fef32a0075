#include "WriterEntries.h"

TJournalEntry BatchEntry(std::int64_t TimeUs, std::vector<std::uint8_t> Bytes) {
    TJournalEntry Entry;
    Entry.Kind = TJournalEntry::TKind::Batch;
    Entry.TimeUs = TimeUs;
    Entry.Bytes = std::move(Bytes);
    return Entry;
}

TJournalEntry SentEntry(std::int64_t TimeUs, int Code, std::string Cause, bool WentOut,
                        int Position) {
    TJournalEntry Entry;
    Entry.Kind = TJournalEntry::TKind::Sent;
    Entry.TimeUs = TimeUs;
    Entry.Code = Code;
    Entry.Cause = std::move(Cause);
    Entry.WentOut = WentOut;
    Entry.Position = Position;
    return Entry;
}

TJournalEntry CreditEntry(std::int64_t TimeUs, std::int32_t Count, int BillType, std::int32_t Value,
                          std::int64_t Total) {
    TJournalEntry Entry;
    Entry.Kind = TJournalEntry::TKind::Credit;
    Entry.TimeUs = TimeUs;
    Entry.Count = Count;
    Entry.BillType = BillType;
    Entry.Value = Value;
    Entry.Total = Total;
    return Entry;
}
