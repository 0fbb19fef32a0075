// ba-journal: reads the journal that ba-console keeps (see docs/man/ba-journal.1). A failure is
// one line on standard error and exit code 2; each row skipped because it could not be read is a
// line there too, and exit code 1.
#include "BaJournalCommands.h"
#include "ReaderError.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    try {
        const bool whole =
            RunRequest(ParseArguments({argv + 1, argv + argc}), std::cout, std::cerr);
        if (!std::cout.flush())
            throw EJournalReadError("standard output: cannot be written");
        return whole ? 0 : 1;
    } catch (const std::exception& Error) {
        std::cout.flush();
        std::cerr << "ba-journal: " << Error.what() << '\n';
        return 2;
    }
}
