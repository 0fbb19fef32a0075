// Stored layouts in the text form syntax, read into a tree of objects and property values.
//
//   object Form1: TForm1
//     Caption = 'Title'#39's'      strings: quoted parts ('' is a quote) and #nn characters
//     Font.Style = [fsBold]        sets of identifiers
//     Items.Strings = ('a' 'b')    lists of values
//     Digits.Data = { 0A0B }       binary data in hexadecimal
//     Left = -8                    integers, identifiers (True, False, clRed, ...)
//     object Button1: TButton      nested objects, in stored order
//     end
//   end
#pragma once

#include "vcl/System.h"

#include <cstdint>
#include <vector>

// Raised when a stored layout breaks the syntax; the message names the line.
class EParserError : public Exception {
public:
    using Exception::Exception;
};

struct TStoredValue {
    enum class TKind { Integer, String, Identifier, Set, List, Binary };

    TKind Kind = TKind::Integer;
    std::int64_t Integer = 0;
    String Text;                     // a string's characters, or an identifier
    std::vector<TStoredValue> Items; // a list's values, or a set's identifiers
    std::vector<std::uint8_t> Bytes; // binary data
};

struct TStoredProperty {
    String Name; // a path such as Font.Name
    TStoredValue Value;
    int Line = 0;
};

struct TStoredObject {
    String Name;
    String ClassName;
    std::vector<TStoredProperty> Properties; // in stored order
    std::vector<TStoredObject> Children;     // in stored order
    int Line = 0;
};

// The one root object of Text; raises EParserError.
TStoredObject ParseFormFile(const String& Text);
