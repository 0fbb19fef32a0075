// The journal kept by the program itself: credits that outlive a kill -9, a log that ba-journal
// rebuilds line for line, a session per start, two consoles on one file, and a journal that cannot
// be written, which is reported once while the console goes on answering.
#include "ChildProcess.h"
#include "JournalOnDisk.h"
#include "JournalSuite.h"
#include "RunningConsole.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// ba-journal's output, or its failure.
struct Read {
    int ExitCode;
    std::string Output;
};

Read Journal(const std::vector<std::string>& Arguments) {
    ChildProcess program(BA_JOURNAL, Arguments, ChildProcess::Options{.Environment = {"TZ=UTC"}});
    const std::optional<int> code = program.Wait(30s);
    return {code.value_or(-1), program.Output()};
}

Lines LinesOf(const std::string& Text) {
    Lines lines;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The log lines without their times ("YYYY-MM-DD HH:MM:SS.mmm" and two blanks).
Lines WithoutTimes(const Lines& Logged) {
    Lines lines;
    for (const std::string& line : Logged)
        lines.push_back(line.size() > 25 ? line.substr(25) : line);
    return lines;
}

class JournalProgramTest : public JournalSuite<> {
protected:
    std::unique_ptr<RunningConsole> Start(RunningConsole::Options Settings = {}) {
        return std::make_unique<RunningConsole>(*Display, KeepingTheJournal(Settings));
    }

    // Sends Sent as the device and waits for the answers the console is to give.
    static void Exchange(RunningConsole& Console, const Bytes& Sent, const Bytes& Answers) {
        Console.Device().Write(Sent);
        ASSERT_EQ(Console.Device().ReadExactly(Answers.size(), 10s), Answers);
    }

    // The console's windows besides its main window: its message boxes.
    static std::vector<XWindow> BoxesOf(const RunningConsole& Console) {
        std::vector<XWindow> boxes;
        for (const XWindow w : Display->WindowsOf(Console.Pid()))
            if (w != Console.Window())
                boxes.push_back(w);
        return boxes;
    }
};

} // namespace

// Bill types 1 and 2 are switched on and worth 1 and 2; type 3, worth 5, is switched off, and the
// acceptor stacks it all the same.
TEST_F(JournalProgramTest, CreditsOutliveAKillAndTheLogIsRebuiltLineForLine) {
    auto console = Start();
    console->Device().Write({0x81, 0x40, 0x10});
    ASSERT_TRUE(console->Device().WaitUntilRead(5s));
    console->Device().Write({0x81, 0x41, 0x10});
    ASSERT_TRUE(console->Device().WaitUntilRead(5s));
    ASSERT_NO_FATAL_FAILURE(Exchange(*console, {0x81, 0x42, 0x10}, {0x0F}));
    // The third credit is in the file: then the kill.
    ASSERT_TRUE(WaitUntilTheJournal(
        JournalPath, [](const TJournalReader& Journal) { return CreditsIn(Journal) == 3; }));
    ::kill(console->Pid(), SIGKILL);
    EXPECT_EQ(console->Ended(), 128 + SIGKILL);

    const Read credits = Journal({"credits", JournalPath.string()});
    ASSERT_EQ(credits.ExitCode, 0) << credits.Output;
    const Lines rows = LinesOf(credits.Output);
    ASSERT_EQ(rows.size(), 4u) << credits.Output;
    EXPECT_EQ(rows[0], "time,session,count,bill_type,value,total");
    const Lines expectedRows = {",1,1,1,1,1", ",1,2,2,2,3", ",1,3,3,5,8"};
    for (std::size_t i = 0; i < expectedRows.size(); ++i)
        EXPECT_EQ(rows[i + 1].substr(rows[i + 1].find(',')), expectedRows[i]) << rows[i + 1];

    const Read log = Journal({"log", JournalPath.string()});
    ASSERT_EQ(log.ExitCode, 0) << log.Output;
    EXPECT_EQ(
        WithoutTimes(LinesOf(log.Output)),
        (Lines{"Receive [0x81][0x00]", "Receive [0x10]", "Receive [0x81][0x01]", "Receive [0x10]",
               "Receive [0x81][0x02]", "Send      [0x0F]", "Receive [0x10]"}));
    const Read sessions = Journal({"sessions", JournalPath.string()});
    ASSERT_EQ(LinesOf(sessions.Output).size(), 2u) << sessions.Output;
    EXPECT_NE(LinesOf(sessions.Output)[1].find(",,"), std::string::npos)
        << "a killed session has no end: " << sessions.Output;
}

// The credits' marks, in order: whether an escrow report had opened the bill each credits.
std::vector<bool> OpenBillsIn(const TJournalReader& Journal) {
    std::vector<bool> marks;
    Journal.LogUnits(std::nullopt, [&](const TJournalLogUnit& Unit) {
        for (const TBatchEvent& event : Unit.Events)
            if (event.Kind == TBatchEvent::TKind::Credit)
                marks.push_back(event.OpenBill);
    });
    return marks;
}

// The acceptor stacks one bill twice, gives the next back and stacks it all the same, and powers
// up before a last 0x10: each credit of no open bill is marked so.
TEST_F(JournalProgramTest, ACreditOfNoOpenBillIsMarkedSo) {
    auto console = Start();
    ASSERT_NO_FATAL_FAILURE(
        Exchange(*console, {0x81, 0x40, 0x10, 0x10, 0x81, 0x41, 0x11, 0x10, 0x80}, {0x02}));
    console->Device().Write({0x10});
    ASSERT_TRUE(WaitUntilTheJournal(
        JournalPath, [](const TJournalReader& Journal) { return CreditsIn(Journal) == 4; }));
    EXPECT_EQ(OpenBillsIn(TJournalReader(JournalPath.string())),
              (std::vector<bool>{true, false, false, false}));
}

// The line of the last session on Port (a console's own pseudo-terminal; a closed one's number is
// given out again).
std::string SessionOn(const Lines& Sessions, const std::string& Port) {
    for (auto line = Sessions.rbegin(); line != Sessions.rend(); ++line)
        if (line->find("," + Port + ",") != std::string::npos)
            return *line;
    return {};
}

TEST_F(JournalProgramTest, EachStartIsASessionOfItsOwnAndTwoConsolesShareTheFile) {
    {
        auto first = Start();
        ASSERT_NO_FATAL_FAILURE(Exchange(*first, {0x80}, {0x02}));
        EXPECT_EQ(first->Close(), 0);
    }
    auto second = Start();
    auto third = Start();
    ASSERT_NO_FATAL_FAILURE(Exchange(*second, {0x81, 0x40, 0x10}, {}));
    ASSERT_NO_FATAL_FAILURE(Exchange(*second, {0x2F, 0x80}, {0x02})); // the credit is handled
    ASSERT_NO_FATAL_FAILURE(Exchange(*third, {0x8F}, {0x02}));
    const std::string secondPort = second->Device().SlavePath();
    const std::string thirdPort = third->Device().SlavePath();
    EXPECT_EQ(second->Close(), 0);
    EXPECT_EQ(third->Close(), 0);

    const Lines sessions = LinesOf(Journal({"sessions", JournalPath.string()}).Output);
    ASSERT_EQ(sessions.size(), 4u);
    EXPECT_EQ(sessions[0], "session,started,ended,port,credits,total");
    for (std::size_t i = 1; i < sessions.size(); ++i)
        EXPECT_EQ(sessions[i].find(",,"), std::string::npos) << "ended: " << sessions[i];
    const std::string withCredit = SessionOn(sessions, secondPort);
    EXPECT_EQ(withCredit.substr(withCredit.rfind(',') - 1), "1,1") << "one credit of 1";
    const std::string other = SessionOn(sessions, thirdPort);
    const Read log =
        Journal({"log", JournalPath.string(), "--session", other.substr(0, other.find(','))});
    EXPECT_EQ(WithoutTimes(LinesOf(log.Output)), (Lines{"Receive [0x8F]", "Send      [0x02]"}));
}

namespace {

struct BadJournal {
    const char* Name;
    // Prepares the journal's place; the options for the console.
    std::function<RunningConsole::Options(const std::filesystem::path& Journal)> Prepare;
    const char* Reason;
};

// An ordinary user may not write in the test's folder (0555), and the console runs as one.
RunningConsole::Options AsAnOrdinaryUser(const std::filesystem::path& Journal) {
    std::filesystem::permissions(Journal.parent_path(), std::filesystem::perms(0555));
    return {.User = OrdinaryUser()};
}

RunningConsole::Options ForeignFile(const std::filesystem::path& Journal) {
    std::ofstream(Journal) << "these are my notes, not a journal\n";
    return {};
}

// A disk that is full for this program: no file past 64 KiB.
RunningConsole::Options SmallFiles(const std::filesystem::path&) {
    return {.FileSizeLimit = 64 * 1024};
}

const BadJournal BadJournals[] = {
    {"ReadOnlyFolder", AsAnOrdinaryUser, "unable to open database file"},
    {"FileThatIsNoDatabase", ForeignFile, "file is not a database"},
    {"FullDisk", SmallFiles, ""},
};

class BadJournalTest : public JournalProgramTest, public testing::WithParamInterface<BadJournal> {};

} // namespace

TEST_P(BadJournalTest, IsReportedOnceAndTheConsoleGoesOnAnswering) {
    RunningConsole::Options options = GetParam().Prepare(JournalPath);
    options.ErrorsToOutput = true;
    auto console = Start(options);
    // Enough to fill 64 KiB: a flood of status reports, then the power-up report that must still
    // be answered.
    console->Device().Write(Bytes(200000, 0x2F));
    ASSERT_TRUE(console->WaitForOutput("ba-console: " + JournalPath.string() + ": ", 20s))
        << console->Output();
    EXPECT_NE(console->Output().find(GetParam().Reason), std::string::npos) << console->Output();
    ASSERT_NO_FATAL_FAILURE(Exchange(*console, {0x80}, {0x02}));
    EXPECT_TRUE(Display->WaitForWindow([&] { return BoxesOf(*console); }, 10s)) << "no message box";
    const std::string output = console->Output();
    const std::string told = "ba-console: " + JournalPath.string() + ": ";
    EXPECT_EQ(output.find(told), output.rfind(told)) << "told once: " << output;
}

INSTANTIATE_TEST_SUITE_P(Journals, BadJournalTest, testing::ValuesIn(BadJournals),
                         [](const auto& Info) { return std::string(Info.param.Name); });

namespace {

// Another program's SQLite file: a table of its own, no journal's application id.
void OtherProgramsDatabase(const std::filesystem::path& File) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE note(text TEXT); INSERT INTO note VALUES('mine');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

struct JournalAtStart {
    const char* Name;
    // Prepares the place the journal's path names; the options for the console.
    std::function<RunningConsole::Options(const std::filesystem::path& Journal)> Prepare;
    // The path that the Journal= line names, given the test's own.
    std::function<std::string(const std::filesystem::path& Journal)> PathNamed;
    const char* Reason;
};

std::string AsGiven(const std::filesystem::path& Journal) {
    return Journal.string();
}

const JournalAtStart JournalsAtStart[] = {
    {"FolderAsThePath",
     [](const std::filesystem::path& Journal) {
         std::filesystem::create_directory(Journal);
         return RunningConsole::Options{};
     },
     AsGiven, "unable to open database file"},
    {"ReadOnlyFolder", AsAnOrdinaryUser, AsGiven, "unable to open database file"},
    {"OtherProgramsDatabase",
     [](const std::filesystem::path& Journal) {
         OtherProgramsDatabase(Journal);
         return RunningConsole::Options{};
     },
     AsGiven, "file is not a journal"},
    // As an ordinary user, so that SQLite leaves no file of its own beside /dev/full.
    {"DevFull",
     [](const std::filesystem::path&) { return RunningConsole::Options{.User = OrdinaryUser()}; },
     [](const std::filesystem::path&) { return "/dev/full"; }, ""},
};

class JournalAtStartTest : public JournalProgramTest,
                           public testing::WithParamInterface<JournalAtStart> {};

} // namespace

// Nothing comes from the device: the failure at start alone is told, in a box and on standard
// error, with the path, the reason and that the entries are kept; the console answers all the
// same.
TEST_P(JournalAtStartTest, IsToldInABoxAndOnStandardError) {
    RunningConsole::Options options = GetParam().Prepare(JournalPath);
    options.ErrorsToOutput = true;
    const std::string path = GetParam().PathNamed(JournalPath);
    options.MoreCommIniLines.push_back("Journal=" + path);
    auto console = std::make_unique<RunningConsole>(*Display, options);
    EXPECT_TRUE(Display->WaitForWindow([&] { return BoxesOf(*console); }, 20s)) << "no message box";
    ASSERT_TRUE(console->WaitForOutput("ba-console: " + path + ": ", 20s)) << console->Output();
    const std::string output = console->Output();
    EXPECT_NE(output.find(GetParam().Reason), std::string::npos) << output;
    EXPECT_NE(output.find("kept, to be written once it can be"), std::string::npos) << output;
    ASSERT_NO_FATAL_FAILURE(Exchange(*console, {0x80}, {0x02}));
}

INSTANTIATE_TEST_SUITE_P(Journals, JournalAtStartTest, testing::ValuesIn(JournalsAtStart),
                         [](const auto& Info) { return std::string(Info.param.Name); });
