/*
 * Turns the text of a form file into a tree of stored objects, properties and values by recursive
 * descent. ReadRoot reads one object; ReadObject calls itself for nested objects and ReadProperty
 * for the rest, and ReadValue picks a reader by the value's first character. The readers share the
 * position FPos and the line count FLine, each going on where the last one stopped. The first
 * error throws EParserError with its line, so a caller gets the whole tree or nothing.
 */
#include "vcl/FormFile.h"
#include "vcl/SysUtils.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

bool IsIdentifierStart(char c) {
    // The cast is needed because char may be signed: a byte above 0x7F would reach isalpha as a
    // negative number, for which its behaviour is undefined.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierChar(char c) {
    return IsIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The value of each hexadecimal digit, -1 for any other character: looked up, since the digits
// of a bitmap come in no order that a branch could predict.
constexpr std::array<std::int8_t, 256> HexValues = [] {
    std::array<std::int8_t, 256> values{};
    // Everything not set below stays -1, which the callers test for as a negative value.
    values.fill(-1);
    for (int i = 0; i < 10; ++i)
        values['0' + i] = static_cast<std::int8_t>(i);
    for (int i = 0; i < 6; ++i) {
        values['A' + i] = static_cast<std::int8_t>(10 + i);
        values['a' + i] = static_cast<std::int8_t>(10 + i);
    }
    return values;
}();

int HexValue(char c) {
    return HexValues[static_cast<unsigned char>(c)];
}

// Holds the text by reference, so the text must outlive the parser. One parser serves one
// ReadRoot, as nothing sets the position back to the start.
class TParser {
public:
    explicit TParser(const String& Text) : FText(Text) {}

    TStoredObject ReadRoot() {
        TStoredObject root = ReadObject();
        SkipBlanks();
        if (!AtEnd())
            Fail("text after the end of the root object");
        return root;
    }

private:
    [[noreturn]] void Fail(const String& What) const {
        throw EParserError(Format("Line %d: %s", FLine, What.c_str()));
    }

    bool AtEnd() const { return FPos >= FText.size(); }
    // The '\0' at the end is neither a digit, an identifier character nor punctuation of the
    // format, so loops that test Peek() stop there without asking AtEnd().
    char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }

    // Does not check for the end; call it only after Peek() or AtEnd() has shown a character.
    // Lines are counted here, so code that moves FPos itself must not pass a line break.
    char Next() {
        const char c = FText[FPos++];
        if (c == '\n')
            ++FLine;
        return c;
    }

    void SkipBlanks() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek())))
            Next();
    }

    void Expect(char c) {
        SkipBlanks();
        if (Peek() != c)
            Fail(Format("'%c' expected", c));
        Next();
    }

    String ReadIdentifier() {
        SkipBlanks();
        if (!IsIdentifierStart(Peek()))
            Fail("identifier expected");
        const std::size_t start = FPos;
        while (IsIdentifierChar(Peek()))
            Next();
        return FText.substr(start, FPos - start);
    }

    // Name, or Name.Name... for a nested property.
    String ReadPropertyPath() {
        String path = ReadIdentifier();
        // The dot must follow the name directly, but ReadIdentifier skips blanks after it: "Font.
        // Name" gives "Font.Name".
        while (Peek() == '.') {
            Next();
            path += '.' + ReadIdentifier();
        }
        return path;
    }

    TStoredObject ReadObject() {
        TStoredObject object;
        SkipBlanks();
        object.Line = FLine;
        if (ReadIdentifier() != "object")
            Fail("'object' expected");
        object.Name = ReadIdentifier();
        Expect(':');
        object.ClassName = ReadIdentifier();
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail("'end' expected for " + object.Name);
            // One word of look-ahead decides what follows. Going back needs only FPos: the blanks
            // are already skipped and an identifier holds no line break, so FLine has not moved.
            const std::size_t start = FPos;
            const String word = ReadIdentifier();
            if (word == "end")
                return object;
            FPos = start; // the word begins a nested object or a property
            if (word == "object")
                object.Children.push_back(ReadObject());
            else
                object.Properties.push_back(ReadProperty());
        }
    }

    TStoredProperty ReadProperty() {
        TStoredProperty property;
        // ReadObject has skipped the blanks, so this is the line on which the name begins.
        property.Line = FLine;
        property.Name = ReadPropertyPath();
        Expect('=');
        property.Value = ReadValue();
        return property;
    }

    TStoredValue ReadValue() {
        SkipBlanks();
        const char c = Peek();
        if (c == '\'' || c == '#')
            return ReadString();
        if (c == '-' || IsDigit(c))
            return ReadInteger();
        if (c == '[')
            return ReadSet();
        if (c == '(')
            return ReadList();
        if (c == '{')
            return ReadBinary();
        if (IsIdentifierStart(c)) {
            TStoredValue value;
            value.Kind = TStoredValue::TKind::Identifier;
            value.Text = ReadIdentifier();
            return value;
        }
        Fail("property value expected");
    }

    TStoredValue ReadInteger() {
        TStoredValue value;
        const bool negative = Peek() == '-';
        if (negative)
            Next();
        if (!IsDigit(Peek()))
            Fail("digit expected");
        std::int64_t magnitude = 0;
        while (IsDigit(Peek())) {
            magnitude = magnitude * 10 + (Next() - '0');
            // Checked at each digit, so the 64-bit magnitude cannot overflow however long the
            // number. Values from -4294967295 to 4294967295 pass.
            if (magnitude > 0xFFFFFFFFll)
                Fail("integer out of range");
        }
        // Refuses "1.5" and "12ab" as a whole, rather than returning 1 or 12 and leaving the rest
        // to be read as the next property.
        if (Peek() == '.' || IsIdentifierChar(Peek()))
            Fail("integer expected");
        value.Integer = negative ? -magnitude : magnitude;
        return value;
    }

    // Quoted parts and #nn characters side by side, and such runs joined by '+'.
    TStoredValue ReadString() {
        TStoredValue value;
        value.Kind = TStoredValue::TKind::String;
        // Parts of one run must touch: 'a'#66'c' gives "aBc".
        for (;;) {
            if (Peek() == '\'')
                value.Text += ReadQuoted();
            else if (Peek() == '#')
                value.Text += ReadCharacterCode();
            else
                break;
        }
        // Blanks here include line breaks, so a long string can go on over several lines, with '+'
        // at the end of one or the start of the next.
        SkipBlanks();
        if (Peek() == '+') {
            Next();
            SkipBlanks();
            if (Peek() != '\'' && Peek() != '#')
                Fail("string expected after '+'");
            value.Text += ReadString().Text;
        }
        return value;
    }

    String ReadQuoted() {
        Next();
        String text;
        for (;;) {
            if (AtEnd() || Peek() == '\n' || Peek() == '\r')
                Fail("unterminated string");
            const char c = Next();
            // A quote ends the string unless another follows at once; the pair stands for one
            // quote. 'It''s' gives "It's", and '' alone gives an empty string.
            if (c != '\'')
                text += c;
            else if (Peek() == '\'')
                text += Next();
            else
                return text;
        }
    }

    // The character of a Latin-1 code, in the layer's UTF-8.
    String ReadCharacterCode() {
        Next();
        if (!IsDigit(Peek()))
            Fail("character code expected after '#'");
        int code = 0;
        while (IsDigit(Peek())) {
            code = code * 10 + (Next() - '0');
            // Testing inside the loop also keeps code from overflowing on a long row of digits.
            if (code > 255)
                Fail("character code above 255");
        }
        if (code < 0x80)
            return String(1, static_cast<char>(code));
        // Codes from 128 to 255 take two bytes in UTF-8: 233 (0xE9) gives 0xC0 | 3 = 0xC3 and 0x80
        // | 0x29 = 0xA9.
        return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    }

    TStoredValue ReadSet() {
        TStoredValue value;
        value.Kind = TStoredValue::TKind::Set;
        Next();
        SkipBlanks();
        // The empty set is handled apart because the loop demands a name first; for the same
        // reason a comma before ']' is an error.
        if (Peek() == ']') {
            Next();
            return value;
        }
        for (;;) {
            TStoredValue element;
            element.Kind = TStoredValue::TKind::Identifier;
            element.Text = ReadIdentifier();
            value.Items.push_back(std::move(element));
            SkipBlanks();
            if (Peek() == ']') {
                Next();
                return value;
            }
            Expect(',');
        }
    }

    // Items are separated by blanks alone, and may be of any kind ReadValue knows, further lists
    // included. A comma between them fails there.
    TStoredValue ReadList() {
        TStoredValue value;
        value.Kind = TStoredValue::TKind::List;
        Next();
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail("')' expected");
            if (Peek() == ')') {
                Next();
                return value;
            }
            value.Items.push_back(ReadValue());
        }
    }

    // Pairs of hexadecimal digits, blanks allowed between any two digits. Bitmaps make up most
    // of a layout, so whole pairs are read in a loop of their own, over a local position (digits
    // hold no line break).
    TStoredValue ReadBinary() {
        TStoredValue value;
        value.Kind = TStoredValue::TKind::Binary;
        Next();
        // Without a '}' find returns npos, which min cuts to the text's size; the loop then
        // reaches the end and fails.
        const std::size_t closing = std::min(FText.find('}', FPos), FText.size());
        // An upper bound, since each byte takes two digits and blanks only lower the number: "0A
        // FF" is six characters, so three bytes are reserved and two remain after the last resize.
        value.Bytes.resize((closing - FPos) / 2);
        std::size_t count = 0;
        int high = -1;
        for (;;) {
            // Only between pairs: with a high digit pending, the next digit belongs to it. For "0
            // A" the fast loop stops at once, the steps below join the digits to 0x0A, and the
            // fast loop then takes over again.
            if (high < 0)
                count += ReadWholePairs(closing, value.Bytes.data() + count);
            SkipBlanks();
            if (AtEnd())
                Fail("'}' expected");
            if (Peek() == '}') {
                Next();
                break;
            }
            const int digit = HexValue(Next());
            if (digit < 0)
                Fail("hexadecimal digit expected");
            if (high < 0) {
                high = digit;
                continue;
            }
            value.Bytes[count++] = static_cast<std::uint8_t>(high * 16 + digit);
            high = -1;
        }
        if (high >= 0)
            Fail("odd number of hexadecimal digits");
        value.Bytes.resize(count);
        return value;
    }

    // Reads the pairs of digits that follow, up to End, into Bytes; returns their number.
    std::size_t ReadWholePairs(std::size_t End, std::uint8_t* Bytes) {
        std::size_t pos = FPos;
        std::size_t count = 0;
        for (; pos + 1 < End; pos += 2) {
            const int high = HexValue(FText[pos]);
            const int low = HexValue(FText[pos + 1]);
            // The OR is negative exactly when either value is -1, so one test covers both digits.
            // The pair is left unread for ReadBinary, which deals with blanks and reports bad
            // characters.
            if ((high | low) < 0)
                break;
            Bytes[count++] = static_cast<std::uint8_t>(high * 16 + low);
        }
        FPos = pos;
        return count;
    }

    const String& FText;
    std::size_t FPos = 0;
    int FLine = 1;
};

} // namespace

TStoredObject ParseFormFile(const String& Text) {
    return TParser(Text).ReadRoot();
}
