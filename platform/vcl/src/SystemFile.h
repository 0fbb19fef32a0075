// The system's side of the files that the layer reads and writes itself (a string list's file,
// the memo's saved lines): opening, reading, writing, closing, and the names that go with them.
// Each backend has its own (qt/SystemFile.cpp: POSIX; win32/SystemFile.cpp: Win32).
#pragma once

#include "vcl/System.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// An open file: a file descriptor on Linux, a handle on Windows. Closed when it goes.
class TSystemFile {
public:
    TSystemFile() = default;
    ~TSystemFile();
    TSystemFile(TSystemFile&& Other) noexcept;
    TSystemFile& operator=(TSystemFile&& Other) noexcept;
    TSystemFile(const TSystemFile&) = delete;
    TSystemFile& operator=(const TSystemFile&) = delete;

    // FileName opened for reading when it is a regular file, and its size; looked at before it is
    // opened, so that opening a device has no effect on it, and again once open, since the path
    // may have been replaced meanwhile. Nothing waits: a FIFO is not opened. When it cannot be,
    // a closed file, and Failure says why (the system's reason, or "not a regular file").
    static TSystemFile OpenRegular(const String& FileName, std::uintmax_t& Size, String& Failure);
    // FileName created or emptied for writing; a closed file when that fails. Opening does not
    // wait for a reader of a FIFO.
    static TSystemFile Create(const String& FileName);

    bool IsOpen() const { return FHandle != Closed; }
    // Up to Size bytes into Data: how many came (0 at the end), or -1 and the system's reason.
    std::ptrdiff_t Read(char* Data, std::size_t Size, String& Failure);
    // All of Bytes, or false and the system's reason.
    bool Write(std::string_view Bytes, String& Failure);
    // False and the system's reason when closing reports a failure (a file system may report a
    // failed write only here).
    bool Close(String& Failure);

private:
    static constexpr std::intptr_t Closed = -1;
    explicit TSystemFile(std::intptr_t Handle) : FHandle(Handle) {}

    std::intptr_t FHandle = Closed;
};

// FileName as a full path, for a message about it; FileName itself when it has none.
String FullPathOf(const String& FileName);
// The program's own name, as it begins its lines on standard error.
String ProgramName();
