#include "TextFile.h"

#include "SystemFile.h"
#include "TextDecoding.h"

#include "vcl/SysUtils.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Up to MaxBytes bytes from File, and whether they are all the file holds; why not, if they cannot
// be read.
String ReadUpTo(TSystemFile& File, std::size_t MaxBytes, std::string& Bytes, bool& Ended) {
    Ended = false;
    String failure;
    while (Bytes.size() < MaxBytes) {
        const std::size_t before = Bytes.size();
        const std::size_t chunk = std::min<std::size_t>(MaxBytes - before, 1 << 16);
        Bytes.resize(before + chunk);
        const std::ptrdiff_t got = File.Read(Bytes.data() + before, chunk, failure);
        if (got < 0)
            return failure;
        Bytes.resize(before + static_cast<std::size_t>(got));
        if (got == 0) {
            Ended = true;
            return String();
        }
    }
    // Exactly MaxBytes: the text has ended if nothing follows.
    char next = 0;
    Ended = File.Read(&next, 1, failure) == 0;
    return String();
}

// One line on standard error about the file of the full path FullPath.
void Tell(const String& FullPath, const String& Reason) {
    std::fprintf(stderr, "%s: %s: %s\n", ProgramName().c_str(), FullPath.c_str(), Reason.c_str());
}

// What of the reading a reader of the file would not see in its lines; nothing for a clean file.
void TellHowItWasRead(const String& FullPath, const TDecodedText& Decoded) {
    const bool utf16 = IsUtf16(Decoded.Encoding);
    if (utf16 && !Decoded.Marked)
        Tell(FullPath, Format("read as UTF-16 %s: it has no byte-order mark",
                              Decoded.Encoding == TTextEncoding::Utf16Le ? "LE" : "BE"));
    if (Decoded.Nuls.Count == 0)
        return;
    String reason =
        Format("line %d holds a NUL %s", Decoded.Nuls.First, utf16 ? "character" : "byte");
    if (Decoded.Nuls.Count > 1)
        reason += Format(" (%d lines in all)", Decoded.Nuls.Count);
    Tell(FullPath, reason);
}

} // namespace

TTextFile::TTextFile(const String& FileName)
    : FFileName(FileName), FFullPath(FullPathOf(FileName)) {
    String failure;
    FFile = TSystemFile::OpenRegular(FileName, FSize, failure);
    if (!FFile.IsOpen())
        Fail(failure);
}

String TTextFile::Read(std::size_t MaxBytes, TFileBytes How) {
    std::string bytes;
    bool ended = false;
    if (const String failure = ReadUpTo(FFile, MaxBytes, bytes, ended); !failure.empty())
        Fail(failure);
    TDecodedText decoded = DecodeText(bytes, ended, How);
    TellHowItWasRead(FFullPath, decoded);
    return std::move(decoded.Text);
}

void TTextFile::Fail(const String& Reason) const {
    Tell(FFullPath, Reason);
    throw EFOpenError(Format("Cannot open file %s", FFileName.c_str()));
}

String ReadTextFile(const String& FileName, std::size_t MaxBytes, TFileBytes How) {
    return TTextFile(FileName).Read(MaxBytes, How);
}
