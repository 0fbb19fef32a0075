/*
 * Turns the bytes of a fuzz input into the events to play. DecodeEvents calls NextEvent until the
 * input is used up; the first byte of an event leads to a short batch, to LongBatch or to
 * Operator, which makes the simpler events itself and calls a helper for the rest. They share one
 * InputReader and its position, so the number and order of the reads in a helper settle what the
 * later bytes mean, and changing them gives saved inputs other events.
 */
#include "FuzzEvents.h"

#include "vcl/SysUtils.h"

#include <algorithm>

#include <limits>

namespace {

constexpr std::size_t LargestBatch = 4999;
constexpr int EventKinds = 12;

class InputReader {
public:
    InputReader(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}

    bool Done() const { return FAt >= FSize; }

    std::uint8_t Next() { return Done() ? 0 : FData[FAt++]; }

    // High byte first: 0x01 0x02 gives 258. More than eight bytes would push the first ones out.
    std::uint64_t NextNumber(int ByteCount) {
        std::uint64_t value = 0;
        for (int i = 0; i < ByteCount; ++i)
            value = value << 8 | Next();
        return value;
    }

    // Up to Count bytes: fewer where the input ends.
    Bytes Take(std::size_t Count) {
        const std::size_t taken = std::min(Count, FSize - std::min(FAt, FSize));
        Bytes bytes(FData + FAt, FData + FAt + taken);
        FAt += taken;
        return bytes;
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FAt = 0;
};

// Pattern must not be empty, since its size is the divisor. A pattern of 3 bytes and a Length of 7
// give it twice and then its first byte.
Bytes Repeated(const Bytes& Pattern, std::size_t Length) {
    Bytes batch;
    batch.reserve(Length);
    while (batch.size() < Length)
        batch.push_back(Pattern[batch.size() % Pattern.size()]);
    return batch;
}

Bytes LongBatch(InputReader& In, std::uint8_t Kind) {
    // The remainder plus one keeps the length in 1 to 4999: 0x13 0x88 is 5000, which leaves 1 and
    // gives 2.
    const std::size_t length = 1 + In.NextNumber(2) % LargestBatch;
    Bytes pattern = In.Take((Kind & 7u) + 1);
    if (pattern.empty())
        pattern.push_back(0);
    return Repeated(pattern, length);
}

// A number written the way a bill-value file might hold it: flags in the high four bits of the
// selector ask for a leading blank, a plus sign, a trailing blank and a 64-bit value.
CaptionSet NumberCaption(InputReader& In) {
    const std::uint8_t selector = In.Next();
    const bool leadingBlank = selector & 0x10;
    const bool plusSign = selector & 0x20;
    const bool trailingBlank = selector & 0x40;
    const bool wide = selector & 0x80;
    // The narrow number keeps its sign in the remainder, so it lies between -99999 and 99999; only
    // a wide one can miss the 32-bit range.
    const std::int64_t number = wide ? static_cast<std::int64_t>(In.NextNumber(8))
                                     : static_cast<std::int32_t>(In.NextNumber(4)) % 100000;
    std::string caption = leadingBlank ? " " : "";
    if (plusSign && number >= 0)
        caption += "+";
    caption += std::to_string(number);
    if (trailingBlank)
        caption += " ";
    const bool fits = number >= std::numeric_limits<std::int32_t>::min() &&
                      number <= std::numeric_limits<std::int32_t>::max();
    std::optional<std::int32_t> value;
    if (fits && !trailingBlank) // leading blanks are passed over, trailing ones are not
        value = static_cast<std::int32_t>(number);
    // Selector 0x43 and the number bytes 0 0 0 5 give switch 4 the caption "5 " and no value.
    return {1 + (selector & 15), caption, value};
}

// Raw bytes up to the first NUL, as a line of a file can hold them. What they convert to is taken
// from the platform's StrToInt itself: the handling is what is under test here, not the conversion.
CaptionSet RawCaption(InputReader& In) {
    // The high four bits are the byte count, 0 to 15, the low four the switch: 0x32 takes up to 3
    // bytes for switch 3.
    const std::uint8_t selector = In.Next();
    const Bytes bytes = In.Take(selector >> 4);
    std::string caption(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
    std::optional<std::int32_t> value;
    try {
        value = StrToInt(caption);
    } catch (const EConvertError&) {
    }
    return {1 + (selector & 15), caption, value};
}

ReadmeWritten Readme(InputReader& In) {
    const std::uint8_t length = In.Next();
    // Tested before the remainder, which would turn 0xFF into a length of 63. A length of 0 is an
    // empty file, not a missing one.
    if (length == 0xFF)
        return {std::nullopt};
    const Bytes text = In.Take(length % 64);
    return {std::string(text.begin(), text.end())};
}

std::optional<Event> Operator(InputReader& In, std::uint8_t Kind) {
    // Kind must be 0x80 or more; 0x8F leaves 3, a click on Accept.
    const int choice = (Kind - 0x80) % EventKinds;
    if (choice <= static_cast<int>(Command::Reset))
        return Clicked{static_cast<Command>(choice)};
    switch (choice) {
    case 7:
        return SwitchFlipped{1 + (In.Next() & 15)};
    case 8:
        return EscrowSettingChosen{In.Next() % 3 - 1};
    case 9:
        return NumberCaption(In);
    case 10:
        return RawCaption(In);
    default:
        return Readme(In);
    }
}

std::optional<Event> NextEvent(InputReader& In) {
    const std::uint8_t kind = In.Next();
    if (kind >= 0x80)
        return Operator(In, kind);
    // LongBatch never gives an empty batch, so only a short-batch kind byte at the very end of the
    // input is dropped.
    Bytes batch = kind < 0x40 ? In.Take(kind + 1u) : LongBatch(In, kind);
    if (batch.empty())
        return std::nullopt; // the receiver never hands over an empty read
    return Received{std::move(batch)};
}

const char* CommandName(Command C) {
    static const char* const names[] = {"Readme", "Clear Memo",   "toggle", "Accept",
                                        "Reject", "Clear Credit", "RESET"};
    return names[static_cast<int>(C)];
}

} // namespace

// Each NextEvent reads at least the kind byte, so the loop ends even when an event is dropped.
std::vector<Event> DecodeEvents(const std::uint8_t* Data, std::size_t Size) {
    std::vector<Event> events;
    InputReader in(Data, Size);
    while (!in.Done())
        if (std::optional<Event> event = NextEvent(in))
            events.push_back(std::move(*event));
    return events;
}

// std::visit needs an overload for every alternative of Event, so a new kind of event does not
// compile until it is named here.
std::string Describe(const Event& E) {
    struct Namer {
        std::string operator()(const Received& R) const {
            return "a batch of " + std::to_string(R.Batch.size()) + " bytes";
        }
        std::string operator()(const Clicked& C) const {
            return std::string("a click on ") + CommandName(C.Button);
        }
        std::string operator()(const SwitchFlipped& S) const {
            return "switch " + std::to_string(S.BillType) + " flipped";
        }
        std::string operator()(const EscrowSettingChosen& S) const {
            return "escrow setting " + std::to_string(S.ItemIndex);
        }
        std::string operator()(const CaptionSet& C) const {
            return "caption of switch " + std::to_string(C.BillType) + " set to '" + C.Caption +
                   "'";
        }
        std::string operator()(const ReadmeWritten& R) const {
            return R.Text ? "readme.txt of " + std::to_string(R.Text->size()) + " bytes"
                          : "readme.txt removed";
        }
    };
    return std::visit(Namer{}, E);
}
