// The journal that the lines of "comm.ini" after its third ask for. The first line whose text
// before its first "=" is "Journal" (any case, blanks around it allowed only to be refused) is the
// journal's line; its path is the rest of the line exactly as written, relative to the folder
// "comm.ini" is read from (the current one). A line whose path could be meant in more than one way
// is refused rather than guessed at: blanks around "Journal" or "=", an empty path, a path of
// blanks, a path that begins or ends with a blank, or one in quotes.
#pragma once

#include "vcl/Classes.h"

struct TJournalLine {
    int Number = 0; // of the line in "comm.ini", from 1; 0 when no line asks for a journal
    String Line;    // as read
    String Written; // what follows its first "="
    String Path;    // the full path; empty when no line asks or the line is refused
    String Refusal; // why the line names no usable path; empty when it does
};

TJournalLine JournalLineOf(const TStrings& CommIni);

// How the journal's line is read, for the operator who is told of a refused one.
extern const char* const JournalLineRule;
