#include "TextDecoding.h"

#include <QStringDecoder>

#include <algorithm>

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

// Bytes in UTF-8 or UTF-16; what cannot be decoded shows as U+FFFD.
String Decoded(std::string_view Bytes, TTextEncoding Encoding) {
    QStringDecoder decoder(Encoding == TTextEncoding::Utf8      ? QStringConverter::Utf8
                           : Encoding == TTextEncoding::Utf16Le ? QStringConverter::Utf16LE
                                                                : QStringConverter::Utf16BE);
    const QString text =
        decoder(QByteArrayView(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
    return text.toUtf8().toStdString();
}

String Latin1ToUtf8(std::string_view Bytes) {
    return QString::fromLatin1(Bytes.data(), static_cast<qsizetype>(Bytes.size()))
        .toUtf8()
        .toStdString();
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
