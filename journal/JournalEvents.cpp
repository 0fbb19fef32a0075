#include "JournalEvents.h"

#include <cstddef>
#include <type_traits>

namespace {

constexpr std::uint8_t NoOpenBillCredit = 'c';

// Writes Value at At, little-endian, and returns where the next field goes.
template <typename T> std::uint8_t* Put(std::uint8_t* At, T Value) {
    auto bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(Value));
    for (std::size_t i = 0; i < sizeof(T); ++i, bits >>= 8)
        *At++ = static_cast<std::uint8_t>(bits & 0xFF);
    return At;
}

// The bytes an event takes packed: its kind, position and code, then its own fields.
std::size_t PackedSize(TBatchEvent::TKind Kind) {
    constexpr std::size_t Head = 1 + 2 + 1;
    switch (Kind) {
    case TBatchEvent::TKind::Answer:
        return Head;
    case TBatchEvent::TKind::Decision:
        return Head + 1;
    case TBatchEvent::TKind::Credit:
        return Head + 4 + 4 + 8;
    }
    return Head;
}

// Reads the packing from the front; every read fails once it would pass the end.
class TUnpacker {
public:
    explicit TUnpacker(const std::vector<std::uint8_t>& Packed) : FPacked(Packed) {}

    bool AtEnd() const { return FAt == FPacked.size(); }

    template <typename T> bool Read(T& Value) {
        // FAt never passes the size, so the subtraction cannot wrap; a failed read leaves FAt and
        // Value as they were.
        if (FPacked.size() - FAt < sizeof(T))
            return false;
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits |= std::uint64_t{FPacked[FAt + i]} << (8 * i);
        FAt += sizeof(T);
        Value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
        return true;
    }

private:
    const std::vector<std::uint8_t>& FPacked;
    std::size_t FAt = 0;
};

bool ReadFields(TUnpacker& From, TBatchEvent& Event) {
    switch (Event.Kind) {
    case TBatchEvent::TKind::Answer:
        return From.Read(Event.Code);
    case TBatchEvent::TKind::Decision: {
        std::uint8_t how = 0;
        // A byte above 3 names no THow and fails the whole packing.
        const bool read = From.Read(Event.Code) && From.Read(how) && how <= 3;
        Event.How = static_cast<TBatchEvent::THow>(how);
        return read;
    }
    case TBatchEvent::TKind::Credit:
        return From.Read(Event.Code) && From.Read(Event.Count) && From.Read(Event.Value) &&
               From.Read(Event.Total);
    }
    return false;
}

// The kind's byte: a credit of no open bill is told apart by its lower-case letter.
std::uint8_t KindByte(const TBatchEvent& Event) {
    if (Event.Kind == TBatchEvent::TKind::Credit && !Event.OpenBill)
        return NoOpenBillCredit;
    return static_cast<std::uint8_t>(Event.Kind);
}

} // namespace

// The event's room is made at once and its fields written into it: a flood packs millions of
// events, and a push_back a byte cost more than the handling of the code.
void AppendBatchEvent(std::vector<std::uint8_t>& Packed, const TBatchEvent& Event) {
    const std::size_t at = Packed.size();
    Packed.resize(at + PackedSize(Event.Kind));
    std::uint8_t* out = Packed.data() + at;
    out = Put(out, KindByte(Event));
    out = Put(out, static_cast<std::int16_t>(Event.Position));
    out = Put(out, Event.Code);
    switch (Event.Kind) {
    case TBatchEvent::TKind::Answer:
        return;
    case TBatchEvent::TKind::Decision:
        Put(out, static_cast<std::uint8_t>(Event.How));
        return;
    case TBatchEvent::TKind::Credit:
        out = Put(out, Event.Count);
        out = Put(out, Event.Value);
        Put(out, Event.Total);
        return;
    }
}

namespace {

// Hands each event to Take in its order; false when the packing is broken, after the events
// before the break.
template <typename TTake>
bool VisitBatchEvents(const std::vector<std::uint8_t>& Packed, TTake Take) {
    TUnpacker from(Packed);
    while (!from.AtEnd()) {
        TBatchEvent event;
        std::uint8_t kind = 0;
        std::int16_t position = 0;
        if (!from.Read(kind) || !from.Read(position))
            return false;
        event.OpenBill = kind != NoOpenBillCredit;
        if (!event.OpenBill)
            kind = static_cast<std::uint8_t>(TBatchEvent::TKind::Credit);
        event.Kind = static_cast<TBatchEvent::TKind>(kind);
        event.Position = position;
        if ((kind != 'A' && kind != 'D' && kind != 'C') || !ReadFields(from, event))
            return false;
        Take(event);
    }
    return true;
}

} // namespace

std::optional<std::vector<TBatchEvent>> UnpackBatchEvents(const std::vector<std::uint8_t>& Packed) {
    std::vector<TBatchEvent> events;
    if (!VisitBatchEvents(Packed, [&](const TBatchEvent& Event) { events.push_back(Event); }))
        return std::nullopt;
    return events;
}

std::optional<TBatchCredits> BatchCreditsOf(const std::vector<std::uint8_t>& Packed) {
    TBatchCredits credits;
    const bool whole = VisitBatchEvents(Packed, [&](const TBatchEvent& Event) {
        if (Event.Kind == TBatchEvent::TKind::Credit) {
            ++credits.Count;
            credits.Value += Event.Value;
        }
    });
    if (!whole)
        return std::nullopt;
    return credits;
}
