// ba-journal's commands: each reads (or prunes) the journal a request names and writes what it
// finds, CSV or log lines, to the output.
#pragma once

#include "BaJournalArguments.h"

#include <ostream>

// Throws EJournalReadError when the journal cannot be read; the file's own failures come before
// anything is written.
void RunRequest(const TBaJournalRequest& Request, std::ostream& Out);
