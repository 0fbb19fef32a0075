#include "TextDecoding.h"

#include <algorithm>
#include <cstdint>

namespace {

struct TMark {
    std::string_view Bytes;
    TTextEncoding Encoding;
};

constexpr TMark Marks[] = {
    {"\xEF\xBB\xBF", TTextEncoding::Utf8},
    {"\xFF\xFE", TTextEncoding::Utf16Le},
    {"\xFE\xFF", TTextEncoding::Utf16Be},
};

// How much of the start of a text without a mark tells whether it is UTF-16.
constexpr std::size_t SampleBytes = 512;

// The length of the UTF-8 sequence that starts with Lead, 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char Lead) {
    if (Lead < 0x80)
        return 1;
    if (Lead >= 0xC2 && Lead <= 0xDF)
        return 2;
    if (Lead >= 0xE0 && Lead <= 0xEF)
        return 3;
    if (Lead >= 0xF0 && Lead <= 0xF4)
        return 4;
    return 0;
}

// Whether Sequence, a UTF-8 sequence or the start of one, is well formed so far: continuation
// bytes after its lead, no overlong forms, no surrogates, nothing past U+10FFFF.
bool WellFormed(std::string_view Sequence) {
    for (std::size_t i = 1; i < Sequence.size(); ++i)
        if ((static_cast<unsigned char>(Sequence[i]) & 0xC0) != 0x80)
            return false;
    if (Sequence.size() < 2)
        return true;
    const auto second = static_cast<unsigned char>(Sequence[1]);
    switch (static_cast<unsigned char>(Sequence[0])) {
    case 0xE0:
        return second >= 0xA0;
    case 0xED:
        return second < 0xA0;
    case 0xF0:
        return second >= 0x90;
    case 0xF4:
        return second < 0x90;
    default:
        return true;
    }
}

// Where the first sequence starts that is not whole, well-formed UTF-8; the size when none.
std::size_t ValidUtf8Length(std::string_view Bytes) {
    std::size_t i = 0;
    while (i < Bytes.size()) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(Bytes[i]));
        if (length == 0 || i + length > Bytes.size() || !WellFormed(Bytes.substr(i, length)))
            return i;
        i += length;
    }
    return i;
}

// Whether Tail is the well-formed start of one UTF-8 sequence that lacks its last bytes.
bool CutSequence(std::string_view Tail) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(Tail[0]));
    return length > Tail.size() && WellFormed(Tail);
}

void AppendUtf8(String& Text, char32_t Code) {
    if (Code < 0x80) {
        Text += static_cast<char>(Code);
        return;
    }
    if (Code < 0x800) {
        Text += static_cast<char>(0xC0 | (Code >> 6));
    } else {
        if (Code < 0x10000) {
            Text += static_cast<char>(0xE0 | (Code >> 12));
        } else {
            Text += static_cast<char>(0xF0 | (Code >> 18));
            Text += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
        }
        Text += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    }
    Text += static_cast<char>(0x80 | (Code & 0x3F));
}

constexpr char32_t ReplacementCharacter = 0xFFFD;
constexpr char32_t ByteOrderMark = 0xFEFF;

bool Continues(unsigned char Byte) {
    return (Byte & 0xC0) == 0x80;
}

// What a sequence of UTF-8 at the start of Bytes decodes to.
struct TSequence {
    enum TKind { Character, Invalid, Cut } Kind;
    char32_t Code = 0;
    std::size_t Length = 1; // the bytes it takes: an invalid one takes its first byte only
};

TSequence NextSequence(std::string_view Bytes) {
    const auto lead = static_cast<unsigned char>(Bytes[0]);
    if (lead < 0x80)
        return {TSequence::Character, lead};
    const std::size_t length = SequenceLength(lead);
    if (length == 0)
        return {TSequence::Invalid};
    const std::size_t available = Bytes.size() - 1;
    if (available < length - 1) {
        // Cut short at the end, unless what there is of it already breaks it.
        for (std::size_t i = 1; i <= available && i < 3; ++i)
            if (!Continues(static_cast<unsigned char>(Bytes[i])))
                return {TSequence::Invalid};
        return {TSequence::Cut};
    }
    if (!WellFormed(Bytes.substr(0, length)))
        return {TSequence::Invalid};
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(Bytes[i]) & 0x3F);
    return {TSequence::Character, code, length};
}

// UTF-8 whose ill-formed sequences each become one U+FFFD a byte, the first byte of a sequence
// standing for it; a sequence cut short at the end is left out, and so is a byte-order mark at
// the start.
String DecodedUtf8(std::string_view Bytes) {
    if (Bytes.starts_with("\xEF\xBB\xBF"))
        Bytes.remove_prefix(3);
    String text;
    text.reserve(Bytes.size());
    while (!Bytes.empty()) {
        const TSequence sequence = NextSequence(Bytes);
        if (sequence.Kind == TSequence::Cut)
            break;
        AppendUtf8(text,
                   sequence.Kind == TSequence::Invalid ? ReplacementCharacter : sequence.Code);
        Bytes.remove_prefix(sequence.Length);
    }
    return text;
}

bool IsHighSurrogate(char32_t Unit) {
    return Unit >= 0xD800 && Unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t Unit) {
    return Unit >= 0xDC00 && Unit <= 0xDFFF;
}

// UTF-16 of the byte order Encoding; a surrogate without its other half becomes a question mark, a
// byte-order mark at the start is left out, and so is a last odd byte.
String DecodedUtf16(std::string_view Bytes, TTextEncoding Encoding) {
    const std::size_t units = Bytes.size() / 2;
    const int high = Encoding == TTextEncoding::Utf16Be ? 0 : 1;
    auto unit = [&](std::size_t Index) -> char32_t {
        return static_cast<char32_t>(static_cast<unsigned char>(Bytes[2 * Index + high]) << 8 |
                                     static_cast<unsigned char>(Bytes[2 * Index + 1 - high]));
    };
    String text;
    text.reserve(Bytes.size());
    for (std::size_t i = units > 0 && unit(0) == ByteOrderMark ? 1 : 0; i < units; ++i) {
        const char32_t first = unit(i);
        if (IsHighSurrogate(first) && i + 1 < units && IsLowSurrogate(unit(i + 1))) {
            AppendUtf8(text, 0x10000 + ((first - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(first) || IsLowSurrogate(first)) {
            text += "?";
        } else {
            AppendUtf8(text, first);
        }
    }
    return text;
}

// Bytes in UTF-8 or UTF-16, what cannot be decoded shown as U+FFFD.
String Decoded(std::string_view Bytes, TTextEncoding Encoding) {
    return Encoding == TTextEncoding::Utf8 ? DecodedUtf8(Bytes) : DecodedUtf16(Bytes, Encoding);
}

String Latin1ToUtf8(std::string_view Bytes) {
    String text;
    text.reserve(2 * Bytes.size());
    for (const char c : Bytes)
        AppendUtf8(text, static_cast<unsigned char>(c));
    return text;
}

// The bytes of an 8-bit text: UTF-8 when valid, else Latin-1.
String EightBitToUtf8(std::string_view Bytes, bool Ended) {
    const std::size_t valid = ValidUtf8Length(Bytes);
    if (valid == Bytes.size())
        return String(Bytes);
    if (!Ended && CutSequence(Bytes.substr(valid)))
        return String(Bytes.substr(0, valid));
    return Latin1ToUtf8(Bytes);
}

// Whether the NULs of a text's start are UTF-16's: of its Units, Often have a NUL as the high
// byte and Seldom one as the low byte (TextDecoding.h).
bool Utf16Nuls(std::size_t Units, std::size_t Often, std::size_t Seldom) {
    return Units >= 2 && 4 * Often >= 3 * Units && 16 * Seldom <= Units;
}

// The encoding of a text without a byte-order mark.
TTextEncoding UnmarkedEncoding(std::string_view Bytes) {
    const std::size_t units = std::min(Bytes.size(), SampleBytes) / 2;
    std::size_t firstNuls = 0;
    std::size_t secondNuls = 0;
    for (std::size_t i = 0; i < units; ++i) {
        firstNuls += Bytes[2 * i] == '\0' ? 1 : 0;
        secondNuls += Bytes[2 * i + 1] == '\0' ? 1 : 0;
    }
    if (Utf16Nuls(units, secondNuls, firstNuls))
        return TTextEncoding::Utf16Le;
    if (Utf16Nuls(units, firstNuls, secondNuls))
        return TTextEncoding::Utf16Be;
    return TTextEncoding::EightBit;
}

// The encoding of Bytes; a byte-order mark is taken off them.
TDecodedText TakeEncoding(std::string_view& Bytes) {
    for (const TMark& mark : Marks)
        if (Bytes.starts_with(mark.Bytes)) {
            Bytes.remove_prefix(mark.Bytes.size());
            return {{}, mark.Encoding, true, {}};
        }
    return {{}, UnmarkedEncoding(Bytes), false, {}};
}

// The text of Bytes, in the encoding taken for them.
String TextOf(std::string_view Bytes, TTextEncoding Encoding, bool Ended, TFileBytes How) {
    if (How == fbKept && !IsUtf16(Encoding))
        return String(Bytes);
    return Encoding == TTextEncoding::EightBit ? EightBitToUtf8(Bytes, Ended)
                                               : Decoded(Bytes, Encoding);
}

} // namespace

TDecodedText DecodeText(std::string_view Bytes, bool Ended, TFileBytes How) {
    TDecodedText decoded = TakeEncoding(Bytes);
    decoded.Text = TextOf(Bytes, decoded.Encoding, Ended, How);
    decoded.Nuls = How == fbKept ? NulLinesOf(decoded.Text) : ReplaceNuls(decoded.Text);
    return decoded;
}
