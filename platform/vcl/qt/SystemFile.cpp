// The files of the layer on Linux: POSIX calls, none of which waits on a FIFO or a device.
#include "SystemFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads errno, so it must be called straight after the failing call, before another call
// overwrites it.
String SystemFailure() {
    return std::strerror(errno);
}

const char* const NotRegular = "not a regular file";

} // namespace

// Size is set only on success; otherwise Failure holds the reason.
TSystemFile TSystemFile::OpenRegular(const String& FileName, std::uintmax_t& Size,
                                     String& Failure) {
    struct stat status {};
    if (::stat(FileName.c_str(), &status) != 0) {
        Failure = SystemFailure();
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        Failure = NotRegular;
        return {};
    }
    // The name may have come to mean another file since stat, so the open descriptor is checked
    // again; O_NONBLOCK keeps the open from waiting if it is now a FIFO.
    TSystemFile file(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        Failure = SystemFailure();
    else if (::fstat(static_cast<int>(file.FHandle), &status) != 0)
        Failure = SystemFailure();
    else if (!S_ISREG(status.st_mode))
        Failure = NotRegular;
    else {
        Size = static_cast<std::uintmax_t>(status.st_size);
        return file;
    }
    return {};
}

// Opened without waiting, so that a FIFO without a reader fails rather than holding the window's
// thread; then writes wait, as writes to a file do.
TSystemFile TSystemFile::Create(const String& FileName) {
    TSystemFile file(::open(
        FileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    // F_SETFL with 0 clears O_NONBLOCK; the access mode and close-on-exec stay as they are.
    if (file.IsOpen())
        ::fcntl(static_cast<int>(file.FHandle), F_SETFL, 0);
    return file;
}

std::ptrdiff_t TSystemFile::Read(char* Data, std::size_t Size, String& Failure) {
    for (;;) {
        // May give fewer bytes than Size, and 0 at the end of the file.
        const ssize_t got = ::read(static_cast<int>(FHandle), Data, Size);
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            Failure = SystemFailure();
            return -1;
        }
    }
}

bool TSystemFile::Write(std::string_view Bytes, String& Failure) {
    while (!Bytes.empty()) {
        const ssize_t wrote = ::write(static_cast<int>(FHandle), Bytes.data(), Bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0) {
            Failure = SystemFailure();
            return false;
        }
        // A write may take only part: of 10 bytes with 4 written, the loop goes on with the last
        // 6.
        Bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

bool TSystemFile::Close(String& Failure) {
    // The handle is given up first: Linux releases the descriptor even when close fails, so
    // closing it again could hit another file.
    const int fd = static_cast<int>(std::exchange(FHandle, Closed));
    if (::close(fd) == 0)
        return true;
    Failure = SystemFailure();
    return false;
}

String FullPathOf(const String& FileName) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(FileName, error);
    // Works on the text alone: "/a/../b" becomes "/b" without links being followed.
    return error ? FileName : full.lexically_normal().string();
}

String ProgramName() {
    return program_invocation_short_name;
}
