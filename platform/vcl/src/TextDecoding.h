// How the bytes of a text file become the layer's text (UTF-8).
#pragma once

#include "NulCharacters.h"

#include "vcl/Classes.h"
#include "vcl/System.h"

#include <string_view>

enum class TTextEncoding {
    EightBit, // UTF-8 where the bytes are valid UTF-8, else Latin-1
    Utf8,
    Utf16Le,
    Utf16Be,
};

inline bool IsUtf16(TTextEncoding Encoding) {
    return Encoding == TTextEncoding::Utf16Le || Encoding == TTextEncoding::Utf16Be;
}

// A file's text, and what its reader should be told about how it was read.
struct TDecodedText {
    String Text;
    TTextEncoding Encoding = TTextEncoding::EightBit;
    bool Marked = false; // a byte-order mark named the encoding
    TNulLines Nuls;
};

// A UTF-8, UTF-16 LE or UTF-16 BE byte-order mark decides the encoding and is dropped. Without
// one, the NULs among the whole 2-byte units of the first 512 bytes decide whether the text is
// UTF-16: LE when there are two units at least, three quarters of them at least have a NUL as
// their second byte and one in sixteen at most has one as its first byte; BE the other way round.
// Text in UTF-16 that is mostly ASCII or Latin-1 passes easily; a text without NULs, a text of
// NULs only, and 8-bit text with a single stray NUL never do. Other text is taken as UTF-8 where
// it is valid UTF-8, else as Latin-1; with fbKept it is taken as it is, byte for byte, and so is
// the text after a UTF-8 mark. Bytes must be a text from its start: the encoding of a file is
// decided once, on its start, not per part of it.
// A NUL character, whatever the encoding, becomes U+FFFD, or stays a NUL with fbKept; either way
// it is counted in Nuls.
// Ended is false when the bytes are only the start of a longer text: a character cut at the end is
// then left out instead of making the whole text Latin-1 (with fbKept its bytes stay).
TDecodedText DecodeText(std::string_view Bytes, bool Ended, TFileBytes How);
