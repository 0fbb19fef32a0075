// Reading a text file for a string list.
#pragma once

#include "SystemFile.h"

#include "vcl/Classes.h"
#include "vcl/System.h"

#include <cstddef>
#include <cstdint>

// A text file opened for reading, so that whether it can be read at all is known at once, and its
// text can be read later on another thread. Only a regular file is opened, and without waiting: a
// FIFO, a device or a folder cannot be read, as a missing file cannot. Then EFOpenError "Cannot
// open file %s" is raised, and the file's full path and the system's reason go to standard error.
class TTextFile {
public:
    explicit TTextFile(const String& FileName);
    TTextFile(TTextFile&& Other) noexcept = default;
    TTextFile& operator=(TTextFile&&) = delete;
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    // The file's size when it was opened.
    std::uintmax_t Size() const { return FSize; }
    // The file's text, decoded as How says (TextDecoding.h), of at most its first MaxBytes bytes;
    // once. A read that fails raises the open error as opening does. Standard error is told, one
    // line each, what a reader of the text's lines would not see: that it was read as UTF-16
    // without a byte-order mark, and the first line that held a NUL character, with the number of
    // such lines when there are more. A clean file adds nothing there.
    String Read(std::size_t MaxBytes, TFileBytes How = fbDecoded);

private:
    [[noreturn]] void Fail(const String& Reason) const;

    String FFileName;
    // For standard error; taken when opened, since the current folder may change before the read.
    String FFullPath;
    TSystemFile FFile;
    std::uintmax_t FSize = 0;
};

// The text of the file FileName, opened and read as TTextFile does.
String ReadTextFile(const String& FileName, std::size_t MaxBytes, TFileBytes How);
