#include "SaveLines.h"

#include "vcl/SysUtils.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What is gathered before it is written.
constexpr std::size_t BufferSize = 1 << 16;

// The file being written; raises EWriteError for a write that fails, and closes the file on every
// way out.
class TLinesFile {
public:
    TLinesFile(int Fd, const String& Path) : FFd(Fd), FPath(Path) { FBuffer.reserve(BufferSize); }
    ~TLinesFile() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TLinesFile(const TLinesFile&) = delete;
    TLinesFile& operator=(const TLinesFile&) = delete;

    void Add(const String& Line) {
        FBuffer += Line;
        FBuffer += '\n';
        if (FBuffer.size() >= BufferSize)
            Flush();
    }

    void Close() {
        Flush();
        const int fd = FFd;
        FFd = -1;
        if (::close(fd) != 0) // a file system may report a failed write only here
            Fail();
    }

private:
    void Flush() {
        std::string_view rest = FBuffer;
        while (!rest.empty()) {
            const ssize_t wrote = ::write(FFd, rest.data(), rest.size());
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote < 0)
                Fail();
            rest.remove_prefix(static_cast<std::size_t>(wrote));
        }
        FBuffer.clear();
    }

    [[noreturn]] void Fail() const {
        throw EWriteError(Format("Cannot write file %s: %s", FPath.c_str(), std::strerror(errno)));
    }

    int FFd;
    const String FPath;
    std::string FBuffer;
};

// Opened without waiting, so that a FIFO without a reader fails rather than holding the window's
// thread; then writes wait, as writes to a file do.
int OpenForWriting(const String& Path) {
    const int fd = ::open(Path.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EFCreateError(Format("Cannot create file %s", Path.c_str()));
    ::fcntl(fd, F_SETFL, 0);
    return fd;
}

} // namespace

void SaveLinesAs(const TStrings& Lines, const String& Path) {
    TLinesFile file(OpenForWriting(Path), Path);
    for (int i = 0; i < Lines.Count(); ++i)
        file.Add(Lines.Strings(i));
    file.Close();
}
