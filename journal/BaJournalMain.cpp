// ba-journal: reads the journal that ba-console keeps (see docs/man/ba-journal.1). Every failure
// is one line on standard error and exit code 2.
#include "BaJournalCommands.h"
#include "ReaderError.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    try {
        RunRequest(ParseArguments({argv + 1, argv + argc}), std::cout);
        if (!std::cout.flush())
            throw EJournalReadError("standard output: cannot be written");
        return 0;
    } catch (const std::exception& Error) {
        std::cerr << "ba-journal: " << Error.what() << '\n';
        return 2;
    }
}
