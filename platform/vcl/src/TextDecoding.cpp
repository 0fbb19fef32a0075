#include "TextDecoding.h"

#include <QStringDecoder>

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LeMark = "\xFF\xFE";
constexpr std::string_view Utf16BeMark = "\xFE\xFF";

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

// Bytes in an encoding that the byte-order mark named; what cannot be decoded shows as U+FFFD.
String Decoded(std::string_view Bytes, QStringConverter::Encoding Encoding) {
    QStringDecoder decoder(Encoding);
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

} // namespace

String DecodeText(std::string_view Bytes, bool Ended) {
    if (Bytes.starts_with(Utf8Mark))
        return Decoded(Bytes.substr(Utf8Mark.size(), Bytes.find('\0') - Utf8Mark.size()),
                       QStringConverter::Utf8);
    if (Bytes.starts_with(Utf16LeMark))
        return Decoded(Bytes.substr(Utf16LeMark.size()), QStringConverter::Utf16LE);
    if (Bytes.starts_with(Utf16BeMark))
        return Decoded(Bytes.substr(Utf16BeMark.size()), QStringConverter::Utf16BE);
    return EightBitToUtf8(Bytes.substr(0, Bytes.find('\0')), Ended);
}
