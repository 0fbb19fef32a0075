/*
 * Turns the command line into a TBaJournalRequest, or throws an EJournalReadError whose text
 * points to the help. ParseArguments settles the command first, because FieldOf needs it to decide
 * which options are allowed. It then walks the remaining arguments, storing each option's value in
 * the request and taking the one free-standing argument as the path. The optional fields also
 * record which options have been given, which is how repeated and missing ones are noticed.
 */
#include "BaJournalArguments.h"

#include "ReaderError.h"
#include "ReaderTime.h"

#include <algorithm>
#include <charconv>
#include <utility>

const char* const BaJournalUsage =
    R"(usage: ba-journal COMMAND PATH [OPTION...]
Reads the journal PATH that ba-console keeps.

  credits PATH [--session N] [--since DATE] [--until DATE]
      the credits, in CSV: time,session,count,bill_type,value,total
  log PATH [--session N] [--since DATE] [--until DATE]
      the lines the console's log showed, each after its time
  sessions PATH
      the sessions, in CSV: session,started,ended,port,credits,total
  prune PATH --before DATE
      removes the sessions that ended before DATE, then vacuums the file

DATE is local time: YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS, with a blank or a T
between date and time. --since takes what is at DATE or later, --until what is before it.
)";

namespace {

using TCommand = TBaJournalRequest::TCommand;

const std::pair<const char*, TCommand> Commands[] = {{"credits", TCommand::Credits},
                                                     {"log", TCommand::Log},
                                                     {"sessions", TCommand::Sessions},
                                                     {"prune", TCommand::Prune}};

const char* const Options[] = {"--session", "--since", "--until", "--before"};

EJournalReadError Refusal(const std::string& Why) {
    return EJournalReadError(Why + " (see ba-journal --help)");
}

// Command has to be listed in Commands, as the search result is used without a check for the end;
// ParseArguments meets this by taking its command from CommandOf.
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
    // The whole text has to be a number of at least 1: "12x" stops early, an empty or overflowing
    // text sets the error, and "0" and "-3" fail the last test.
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
    // The list of options only chooses the message: "credits" with "--before" is told that it
    // takes no such option, while a misspelt option is called unknown.
    if (std::find(std::begin(Options), std::end(Options), Option) != std::end(Options))
        throw Refusal(std::string(NameOf(Request.Command)) + " takes no option " + Option);
    throw Refusal("unknown option " + Option);
}

std::int64_t OptionValue(const std::string& Option, const std::string& Text) {
    return Option == "--session" ? SessionNumber(Text) : DateUs(Option, Text);
}

// Looks at every argument, so a request for help wins even after an unknown command or in the
// place of an option's value.
bool AsksForHelp(const std::vector<std::string>& Arguments) {
    return std::any_of(Arguments.begin(), Arguments.end(),
                       [](const std::string& A) { return A == "--help" || A == "-h"; });
}

} // namespace

TBaJournalRequest ParseArguments(const std::vector<std::string>& Arguments) {
    TBaJournalRequest request;
    // The request goes back as constructed, with no command, path or option read into it.
    if (AsksForHelp(Arguments))
        return request;
    if (Arguments.empty())
        throw Refusal("no command given");
    request.Command = CommandOf(Arguments[0]);
    // A separate flag rather than a test for an empty Path, so that an empty argument still counts
    // as the path given.
    bool named = false;
    for (std::size_t i = 1; i < Arguments.size(); ++i) {
        const std::string& argument = Arguments[i];
        if (argument.starts_with("--")) {
            // Looking up the field first means that an unknown or unsuitable option is reported as
            // such, even when its value is missing too.
            std::optional<std::int64_t>& field = FieldOf(request, argument);
            if (i + 1 == Arguments.size())
                throw Refusal("option " + argument + " needs a value");
            if (field)
                throw Refusal("option " + argument + " given twice");
            // Stepping i here consumes the value, so the loop never reads it as an option or path:
            // in "log J --session 3" the 3 goes to the session filter. For "--session --since",
            // the text "--since" is taken as the value and refused as no number.
            field = OptionValue(argument, Arguments[++i]);
        } else if (!named) {
            request.Path = argument;
            named = true;
        } else {
            throw Refusal("unexpected argument \"" + argument + "\"");
        }
    }
    if (!named)
        throw Refusal(std::string(NameOf(request.Command)) + " needs the journal's PATH");
    // Checked after the loop because options may stand before or after the path; a prune request
    // that is returned thus holds its date.
    if (request.Command == TCommand::Prune && !request.BeforeUs)
        throw Refusal("prune needs --before DATE");
    return request;
}
