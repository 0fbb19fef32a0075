/*
 * Builds journal entries and the events packed inside them, so that a test can state one in a
 * single expression. Events are made first, Packed turns them into the bytes an entry carries, and
 * BatchEntry puts these beside the received bytes. AnsweredBatch then wraps a finished batch.
 * Fields a builder isn't given keep the defaults of their type.
 */
#include "WriterEntries.h"

std::vector<std::uint8_t> Packed(std::initializer_list<TBatchEvent> Events) {
    std::vector<std::uint8_t> Bytes;
    // Events are appended in the order given, which is the order they unpack in.
    for (const TBatchEvent& Event : Events)
        AppendBatchEvent(Bytes, Event);
    return Bytes;
}

TBatchEvent AnswerEvent(int Position, std::uint8_t Byte) {
    TBatchEvent Event;
    Event.Kind = TBatchEvent::TKind::Answer;
    Event.Position = Position;
    Event.Code = Byte;
    return Event;
}

TBatchEvent DecisionEvent(int Position, std::uint8_t BillType, TBatchEvent::THow How) {
    TBatchEvent Event;
    Event.Kind = TBatchEvent::TKind::Decision;
    Event.Position = Position;
    Event.Code = BillType;
    Event.How = How;
    return Event;
}

TBatchEvent CreditEvent(int Position, std::uint8_t BillType, std::int32_t Count, std::int32_t Value,
                        std::int64_t Total) {
    TBatchEvent Event;
    Event.Kind = TBatchEvent::TKind::Credit;
    Event.Position = Position;
    Event.Code = BillType;
    Event.Count = Count;
    Event.Value = Value;
    Event.Total = Total;
    return Event;
}

TJournalEntry BatchEntry(std::int64_t TimeUs, std::vector<std::uint8_t> Bytes,
                         std::vector<std::uint8_t> Events, bool HoldsCredit) {
    TJournalEntry Entry;
    Entry.Kind = TJournalEntry::TKind::Batch;
    Entry.TimeUs = TimeUs;
    Entry.Bytes = std::move(Bytes);
    Entry.Events = std::move(Events);
    // Taken as given, not worked out from Events: a caller that packs a credit must pass true
    // itself, as CreditBatch does.
    Entry.HoldsCredit = HoldsCredit;
    return Entry;
}

TJournalEntry CreditBatch(std::int64_t TimeUs, std::vector<std::uint8_t> Bytes,
                          const TBatchEvent& Credit) {
    return BatchEntry(TimeUs, std::move(Bytes), Packed({Credit}), true);
}

TJournalEntry AnsweredBatch(TJournalEntry Batch, bool WentOut) {
    // Without this call a batch stays unanswered, which is different from answers that failed to
    // go out (WentOut false).
    Batch.Answered = true;
    Batch.WentOut = WentOut;
    return Batch;
}

TJournalEntry SentEntry(std::int64_t TimeUs, int Code, std::string Cause, bool WentOut) {
    TJournalEntry Entry;
    Entry.Kind = TJournalEntry::TKind::Sent;
    Entry.TimeUs = TimeUs;
    Entry.Code = Code;
    Entry.Cause = std::move(Cause);
    Entry.WentOut = WentOut;
    return Entry;
}
