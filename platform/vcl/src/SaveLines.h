// Writing a list's lines to a file: how the memo saves its log.
#pragma once

#include "vcl/Classes.h"

// Writes the lines of Lines to the file Path as they are held, UTF-8 text, each followed by "\n",
// replacing what the file held. The lines go out through a small buffer, so a log of a million
// lines costs no memory of its size. A file that cannot be opened for writing raises EFCreateError
// "Cannot create file %s"; a write that fails on the way (a full disk, a file-size limit) raises
// EWriteError "Cannot write file %s: " and the system's reason, and leaves what was written.
void SaveLinesAs(const TStrings& Lines, const String& Path);
