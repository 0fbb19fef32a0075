#include "TextFile.h"

#include "TextDecoding.h"

#include "vcl/SysUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

String SystemFailure() {
    return std::strerror(errno);
}

const char* const NotRegular = "not a regular file";

// A file opened as TTextFile says, or why it could not be.
struct TOpened {
    int Fd = -1;
    std::uintmax_t Size = 0;
    String Failure;
};

TOpened Failed(String Reason) {
    return {-1, 0, std::move(Reason)};
}

TOpened OpenRegularFile(const String& FileName) {
    struct stat status {};
    // Looked at before it is opened, so that opening a device has no effect on it.
    if (::stat(FileName.c_str(), &status) != 0)
        return Failed(SystemFailure());
    if (!S_ISREG(status.st_mode))
        return Failed(NotRegular);
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Failed(SystemFailure());
    // The path may have been replaced since it was looked at.
    String failure;
    if (::fstat(fd, &status) != 0)
        failure = SystemFailure();
    else if (!S_ISREG(status.st_mode))
        failure = NotRegular;
    else
        return {fd, static_cast<std::uintmax_t>(status.st_size), {}};
    ::close(fd);
    return Failed(failure);
}

// Up to MaxBytes bytes from Fd, and whether they are all the file holds; why not, if they cannot
// be read.
String ReadUpTo(int Fd, std::size_t MaxBytes, std::string& Bytes, bool& Ended) {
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
            return String();
        }
    }
    // Exactly MaxBytes: the text has ended if nothing follows.
    char next = 0;
    Ended = ::read(Fd, &next, 1) == 0;
    return String();
}

String FullPath(const String& FileName) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(FileName, error);
    return error ? FileName : full.lexically_normal().string();
}

// One line on standard error about the file of the full path FullPath.
void Tell(const String& FullPath, const String& Reason) {
    std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, FullPath.c_str(),
                 Reason.c_str());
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

TTextFile::TTextFile(const String& FileName) : FFileName(FileName), FFullPath(FullPath(FileName)) {
    const TOpened opened = OpenRegularFile(FileName);
    if (opened.Fd < 0)
        Fail(opened.Failure);
    FFd = opened.Fd;
    FSize = opened.Size;
}

TTextFile::~TTextFile() {
    if (FFd >= 0)
        ::close(FFd);
}

TTextFile::TTextFile(TTextFile&& Other) noexcept
    : FFileName(std::move(Other.FFileName)), FFullPath(std::move(Other.FFullPath)),
      FFd(std::exchange(Other.FFd, -1)), FSize(Other.FSize) {}

String TTextFile::Read(std::size_t MaxBytes, TFileBytes How) {
    std::string bytes;
    bool ended = false;
    if (const String failure = ReadUpTo(FFd, MaxBytes, bytes, ended); !failure.empty())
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
