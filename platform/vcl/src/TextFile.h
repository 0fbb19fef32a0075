// Reading a text file for a string list.
#pragma once

#include "vcl/System.h"

#include <cstddef>

// The text of the file FileName, decoded (TextDecoding.h), of at most its first MaxBytes bytes.
// Only a regular file is read, and it is opened without waiting: a FIFO, a device or a folder
// cannot be read, as a missing file cannot. Then EFOpenError "Cannot open file %s" is raised, and
// the file's full path and the system's reason go to standard error.
String ReadTextFile(const String& FileName, std::size_t MaxBytes);
