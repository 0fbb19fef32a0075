// ba-journal's commands: each reads (prunes, backs up) the journal a request names and writes
// what it finds, CSV or log lines, to the output, and a line for each row it skipped to Errors.
#pragma once

#include "BaJournalArguments.h"

#include <ostream>

// False when rows that could not be read were skipped. Throws EJournalReadError when the journal
// cannot be read; the file's own failures come before anything is written.
bool RunRequest(const TBaJournalRequest& Request, std::ostream& Out, std::ostream& Errors);
