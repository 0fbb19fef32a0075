// What ba-journal reports when it cannot do what it was asked: a sentence such as
// "journal.db: not a journal" or "unknown command \"list\"", shown after the program's name.
#pragma once

#include <stdexcept>

class EJournalReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The journal is open in another program (a console, another ba-journal), and what was asked
// needs it alone.
class EJournalBusy : public EJournalReadError {
public:
    using EJournalReadError::EJournalReadError;
};
