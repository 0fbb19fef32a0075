/*
 * Turns the command line of ba-journal into a TBaJournalRequest, or throws an EJournalReadError
 * that points to the help. The command is settled first, because it decides which options and how
 * many paths are allowed. The remaining arguments are then read from left to right, options and
 * paths in any order, with each option's value going straight into the request's field. What is
 * still missing is refused only after the last argument.
 */
#include "BaJournalArguments.h"

#include "ReaderError.h"
#include "ReaderTime.h"

#include <algorithm>
#include <charconv>
#include <utility>

// Kept by hand beside Commands, Options and the rules in FieldOf and TakeFlag, so a new command or
// option has to be added here as well.
const char* const BaJournalUsage =
    R"(usage: ba-journal COMMAND PATH [OPTION...]
Reads the journal PATH that ba-console keeps.

  credits PATH [--session N] [--since DATE] [--until DATE]
      the credits, in CSV: time,session,count,bill_type,value,total
  log PATH [--session N] [--since DATE] [--until DATE]
      the lines the console's log showed, each after its time
  sessions PATH
      the sessions, in CSV: session,started,ended,port,credits,total
  prune PATH --before DATE [--compact]
      removes the sessions that ended before DATE, a few thousand rows at a time, while consoles
      write on, then gives the space back in steps alike when the file allows it. --compact
      rewrites the file to its smallest instead, which needs every console closed: it is refused
      while any program has the journal open
  backup PATH DEST
      writes all that PATH holds into the one file DEST, while consoles write on; DEST needs no
      -wal or -shm beside it. A plain copy of PATH while a console runs misses what is in PATH-wal

DATE is local time: YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS, with a blank or a T
between date and time. --since takes what is at DATE or later, --until what is before it.

Exit status: 0 when all was done; 1 when rows that could not be read were skipped (each told on
standard error); 2 when the journal could not be read or written at all, or for bad arguments.

For example:
  ba-journal sessions shop.journal
  ba-journal credits shop.journal --session 3 --since 2026-12-21
  ba-journal prune shop.journal --before 2026-01-01
  ba-journal prune shop.journal --before 2026-01-01 --compact
  ba-journal backup shop.journal /media/usb/shop-2026-12-21.journal
)";

namespace {

using TCommand = TBaJournalRequest::TCommand;

// Read in both directions: CommandOf finds the command for a name, NameOf the name for a message.
const std::pair<const char*, TCommand> Commands[] = {{"credits", TCommand::Credits},
                                                     {"log", TCommand::Log},
                                                     {"sessions", TCommand::Sessions},
                                                     {"prune", TCommand::Prune},
                                                     {"backup", TCommand::Backup}};

// Serves only the wording of a refusal; FieldOf and TakeFlag decide what a command takes. An
// option left out here would be called unknown even where another command takes it.
const char* const Options[] = {"--session", "--since", "--until", "--before", "--compact"};

EJournalReadError Refusal(const std::string& Why) {
    return EJournalReadError(Why + " (see ba-journal --help)");
}

// Command must have an entry in Commands, because the search result is used without a check for
// the end.
const char* NameOf(TCommand Command) {
    return std::find_if(std::begin(Commands), std::end(Commands),
                        [&](const auto& Entry) { return Entry.second == Command; })
        ->first;
}

TCommand CommandOf(const std::string& Name) {
    const auto* found = std::find_if(std::begin(Commands), std::end(Commands),
                                     [&](const auto& Entry) { return Name == Entry.first; });
    if (found == std::end(Commands))
        throw Refusal("unknown command \"" + Name + "\"");
    return found->second;
}

std::int64_t SessionNumber(const std::string& Text) {
    std::int64_t number = 0;
    const char* end = Text.data() + Text.size();
    const auto [stop, error] = std::from_chars(Text.data(), end, number);
    // The whole text must be a number of at least 1: "12x" stops before the end, "" and a number
    // beyond 64 bits give an error, and "0" and "-3" are too small.
    if (error != std::errc() || stop != end || number < 1)
        throw Refusal("--session takes a session's number, not \"" + Text + "\"");
    return number;
}

std::int64_t DateUs(const std::string& Option, const std::string& Text) {
    const std::optional<std::int64_t> date = LocalDateUs(Text);
    if (!date)
        throw Refusal(Option + " takes a date YYYY-MM-DD[ HH:MM[:SS]], not \"" + Text + "\"");
    return *date;
}

// Tells a misplaced option from a misspelt one: "--since" after prune gives "prune takes no option
// --since", while "--sinse" gives "unknown option --sinse". Being noreturn, it lets FieldOf end
// without a return.
[[noreturn]] void RefuseOption(const TBaJournalRequest& Request, const std::string& Option) {
    if (std::find(std::begin(Options), std::end(Options), Option) != std::end(Options))
        throw Refusal(std::string(NameOf(Request.Command)) + " takes no option " + Option);
    throw Refusal("unknown option " + Option);
}

// Where the value of Option goes, if Request's command takes it.
std::optional<std::int64_t>& FieldOf(TBaJournalRequest& Request, const std::string& Option) {
    const bool filtered = Request.Command == TCommand::Credits || Request.Command == TCommand::Log;
    if (filtered && Option == "--session")
        return Request.Filter.Session;
    if (filtered && Option == "--since")
        return Request.Filter.SinceUs;
    if (filtered && Option == "--until")
        return Request.Filter.UntilUs;
    if (Request.Command == TCommand::Prune && Option == "--before")
        return Request.BeforeUs;
    RefuseOption(Request, Option);
}

// An option without a value: true when Option is one that Request's command takes.
bool TakeFlag(TBaJournalRequest& Request, const std::string& Option) {
    // False sends the caller on to FieldOf, which treats the option as one that needs a value.
    if (Option != "--compact")
        return false;
    if (Request.Command != TCommand::Prune)
        RefuseOption(Request, Option);
    if (Request.Compact)
        throw Refusal("option " + Option + " given twice");
    Request.Compact = true;
    return true;
}

// The paths a command names: the journal's, and the backup's destination.
std::size_t PathsOf(TCommand Command) {
    return Command == TCommand::Backup ? 2 : 1;
}

std::int64_t OptionValue(const std::string& Option, const std::string& Text) {
    // Everything but --session counts as a date, which holds because FieldOf has refused other
    // options before this is called.
    return Option == "--session" ? SessionNumber(Text) : DateUs(Option, Text);
}

bool AsksForHelp(const std::vector<std::string>& Arguments) {
    return std::any_of(Arguments.begin(), Arguments.end(),
                       [](const std::string& A) { return A == "--help" || A == "-h"; });
}

} // namespace

TBaJournalRequest ParseArguments(const std::vector<std::string>& Arguments) {
    TBaJournalRequest request;
    // Looked for in every position and before any check, so "prune --help" is not refused for its
    // missing path. The request goes back just as it was constructed.
    if (AsksForHelp(Arguments))
        return request;
    if (Arguments.empty())
        throw Refusal("no command given");
    request.Command = CommandOf(Arguments[0]);
    std::vector<std::string> paths;
    for (std::size_t i = 1; i < Arguments.size(); ++i) {
        const std::string& argument = Arguments[i];
        // Only two dashes mark an option, so "-x" is taken as a path. Values must be separate
        // arguments: "--session=3" is refused as an unknown option.
        if (argument.starts_with("--")) {
            if (TakeFlag(request, argument))
                continue;
            // Comes before the check for a value, so an option the command does not take is
            // refused as such even when it stands last.
            std::optional<std::int64_t>& field = FieldOf(request, argument);
            if (i + 1 == Arguments.size())
                throw Refusal("option " + argument + " needs a value");
            if (field)
                throw Refusal("option " + argument + " given twice");
            // Steps past the value, whatever it looks like: in "--since --until" the second word
            // is read as the date and refused.
            field = OptionValue(argument, Arguments[++i]);
        } else if (paths.size() < PathsOf(request.Command)) {
            paths.push_back(argument);
        } else {
            throw Refusal("unexpected argument \"" + argument + "\"");
        }
    }
    if (paths.empty())
        throw Refusal(std::string(NameOf(request.Command)) + " needs the journal's PATH");
    // Only backup gets this far with too few paths, since the other commands need just one; the
    // message can therefore name it.
    if (paths.size() < PathsOf(request.Command))
        throw Refusal("backup needs the backup's path DEST after PATH");
    request.Path = paths[0];
    if (request.Command == TCommand::Backup)
        request.Destination = paths[1];
    // A prune without a date is refused rather than given a default, as the date alone bounds what
    // is removed.
    if (request.Command == TCommand::Prune && !request.BeforeUs)
        throw Refusal("prune needs --before DATE");
    return request;
}
