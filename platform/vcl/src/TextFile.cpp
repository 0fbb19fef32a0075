#include "TextFile.h"

#include "TextDecoding.h"

#include "vcl/SysUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the file on every way out.
class OpenFile {
public:
    explicit OpenFile(int Fd) : FFd(Fd) {}
    ~OpenFile() {
        if (FFd >= 0)
            ::close(FFd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

// Why a file cannot be read, for standard error.
struct ReadFailure {
    std::string Reason;
};

ReadFailure SystemFailure() {
    return {std::strerror(errno)};
}

const ReadFailure NotRegular{"not a regular file"};

// Up to MaxBytes bytes from Fd, and whether they are all the file holds.
std::optional<ReadFailure> ReadUpTo(int Fd, std::size_t MaxBytes, std::string& Bytes, bool& Ended) {
    Ended = false;
    while (Bytes.size() < MaxBytes) {
        const std::size_t before = Bytes.size();
        const std::size_t chunk = std::min<std::size_t>(MaxBytes - before, 1 << 16);
        Bytes.resize(before + chunk);
        const ssize_t got = ::read(Fd, Bytes.data() + before, chunk);
        if (got < 0 && errno == EINTR) {
            Bytes.resize(before);
            continue;
        }
        if (got < 0)
            return SystemFailure();
        Bytes.resize(before + static_cast<std::size_t>(got));
        if (got == 0) {
            Ended = true;
            return std::nullopt;
        }
    }
    // Exactly MaxBytes: the text has ended if nothing follows.
    char next = 0;
    Ended = ::read(Fd, &next, 1) == 0;
    return std::nullopt;
}

// The file's bytes, read as ReadTextFile says, or why they cannot be.
std::optional<ReadFailure> ReadRegularFile(const String& FileName, std::size_t MaxBytes,
                                           std::string& Bytes, bool& Ended) {
    struct stat status {};
    // Looked at before it is opened, so that opening a device has no effect on it.
    if (::stat(FileName.c_str(), &status) != 0)
        return SystemFailure();
    if (!S_ISREG(status.st_mode))
        return NotRegular;
    const OpenFile file(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Fd() < 0)
        return SystemFailure();
    // The path may have been replaced since it was looked at.
    if (::fstat(file.Fd(), &status) != 0)
        return SystemFailure();
    if (!S_ISREG(status.st_mode))
        return NotRegular;
    return ReadUpTo(file.Fd(), MaxBytes, Bytes, Ended);
}

String FullPath(const String& FileName) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(FileName, error);
    return error ? FileName : full.lexically_normal().string();
}

// One line on standard error about the file FileName.
void Tell(const String& FileName, const String& Reason) {
    std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, FullPath(FileName).c_str(),
                 Reason.c_str());
}

bool IsUtf16(TTextEncoding Encoding) {
    return Encoding == TTextEncoding::Utf16Le || Encoding == TTextEncoding::Utf16Be;
}

// What of the reading a reader of the file would not see in its lines; nothing for a clean file.
void TellHowItWasRead(const String& FileName, const TDecodedText& Decoded) {
    const bool utf16 = IsUtf16(Decoded.Encoding);
    if (utf16 && !Decoded.Marked)
        Tell(FileName, Format("read as UTF-16 %s: it has no byte-order mark",
                              Decoded.Encoding == TTextEncoding::Utf16Le ? "LE" : "BE"));
    if (Decoded.Nuls.Count == 0)
        return;
    String reason =
        Format("line %d holds a NUL %s", Decoded.Nuls.First, utf16 ? "character" : "byte");
    if (Decoded.Nuls.Count > 1)
        reason += Format(" (%d lines in all)", Decoded.Nuls.Count);
    Tell(FileName, reason);
}

} // namespace

String ReadTextFile(const String& FileName, std::size_t MaxBytes) {
    std::string bytes;
    bool ended = false;
    if (const std::optional<ReadFailure> failure =
            ReadRegularFile(FileName, MaxBytes, bytes, ended)) {
        Tell(FileName, failure->Reason);
        throw EFOpenError(Format("Cannot open file %s", FileName.c_str()));
    }
    TDecodedText decoded = DecodeText(bytes, ended);
    TellHowItWasRead(FileName, decoded);
    return std::move(decoded.Text);
}
