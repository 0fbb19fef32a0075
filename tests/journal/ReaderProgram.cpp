/*
 * Runs ba-journal through /bin/sh, waits for its end and gathers its exit code and both outputs.
 */
#include "ReaderProgram.h"

#include "ChildProcess.h"
#include "JournalFolder.h"

#include <chrono>

BaJournalRun RunBaJournal(const std::vector<std::string>& Arguments, const std::string& TimeZone,
                          std::chrono::seconds Timeout) {
    // The shell sends the program's standard error to a file; its standard output is the child's.
    const JournalFolder folder;
    const std::string errors = folder.File("stderr");
    // The program's path becomes $0 and the Arguments "$@", whose quotes keep spaces whole; exec
    // puts the program in the shell's place.
    std::vector<std::string> shellArguments = {"-c", "exec \"$0\" \"$@\" 2>\"$BA_JOURNAL_ERRORS\"",
                                               BA_JOURNAL_PATH};
    shellArguments.insert(shellArguments.end(), Arguments.begin(), Arguments.end());
    ChildProcess program(
        "/bin/sh", shellArguments,
        {.Environment = {"TZ=" + TimeZone, "BA_JOURNAL_ERRORS=" + errors, "LC_ALL=C.UTF-8"}});
    BaJournalRun run;
    // No exit code within Timeout becomes -1.
    run.ExitCode = program.Wait(Timeout).value_or(-1);
    run.Out = program.Output();
    run.Err = FileContent(errors);
    return run;
}
