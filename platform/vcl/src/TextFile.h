// Reading a text file for a string list.
#pragma once

#include "vcl/System.h"

#include <cstddef>

// The text of the file FileName, decoded (TextDecoding.h), of at most its first MaxBytes bytes.
// Only a regular file is read, and it is opened without waiting: a FIFO, a device or a folder
// cannot be read, as a missing file cannot. Then EFOpenError "Cannot open file %s" is raised, and
// the file's full path and the system's reason go to standard error. So does, one line each,
// what a reader of the text's lines would not see: that it was read as UTF-16 without a
// byte-order mark, and the first line that held a NUL character, with the number of such lines
// when there are more. A clean file adds nothing there.
String ReadTextFile(const String& FileName, std::size_t MaxBytes);
