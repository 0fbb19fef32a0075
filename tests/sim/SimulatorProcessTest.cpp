/*
 * Runs the simulator as a separate process and talks to it from both sides: SimProcess writes its
 * standard input and reads its output and log, while ConsolePort opens the linked device and plays
 * the console. The fixture gives each test a temporary folder, where the simulator makes its link.
 * Many tests begin with connect, which brings the device through its power-up, and then exchange
 * commands and bytes. The process runs at its own pace, so a test waits for a byte or a log line
 * before it relies on what that shows.
 */
#include "ConsolePort.h"
#include "SimProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// mkdtemp replaces the six X in place, so the pattern has to be a writable string that ends in
// them, and the changed string is the path to return.
std::string makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "ba-sim-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// The device named in the simulator's first line, "ba-sim: device at LINK (/dev/pts/N)"; empty if
// the line does not have that form.
std::string deviceIn(const std::string& line, const std::string& link) {
    const std::string opening = "ba-sim: device at " + link + " (";
    const std::string pts = "/dev/pts/";
    // Both ends have to match before the lengths below are subtracted.
    if (!line.starts_with(opening + pts) || !line.ends_with(")"))
        return "";
    // Cuts off the opening and the closing parenthesis: "ba-sim: device at L (/dev/pts/5)" leaves
    // "/dev/pts/5", whose number is "5".
    const std::string device = line.substr(opening.size(), line.size() - opening.size() - 1);
    const std::string number = device.substr(pts.size());
    // An empty number needs its own test, since find_first_not_of finds nothing wrong in an empty
    // string.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return "";
    return device;
}

class SimulatorProcess : public testing::Test {
protected:
    SimulatorProcess() : folder_(makeFolder()) {}
    // Members are destroyed only after this body, which would be after remove_all. The explicit
    // resets close the port and drop the process object while the folder still exists.
    ~SimulatorProcess() override {
        port_.reset();
        sim_.reset();
        fs::remove_all(folder_);
    }

    fs::path linkPath() const { return fs::path(folder_) / "ba-sim.tty"; }
    // symlink_status does not follow the link, so a link whose device has gone still counts as
    // existing.
    bool linkExists() const { return fs::is_symlink(fs::symlink_status(linkPath())); }

    // The simulator has to run in folder_, since the tests expect its default link ./ba-sim.tty
    // and look up relative script names there.
    SimProcess& start(const std::vector<std::string>& arguments = {}) {
        return sim_.emplace(folder_, arguments);
    }

    // Waits for the simulator's device line, then opens the device as the console would.
    void openDevice() {
        // Waiting for this line keeps the port from being opened before the link is there.
        deviceLine_ = sim_->outputLine();
        ASSERT_NE(deviceLine_, "") << sim_->log();
        ASSERT_TRUE(port_.emplace(linkPath()).isOpen());
    }

    // Starts the simulator, opens its device and answers both power-up reports.
    void connect(const std::vector<std::string>& arguments = {}) {
        start(arguments);
        // A fatal assertion leaves only the function it stands in. The wrapper makes the caller
        // stop too; otherwise the lines below could use an empty port_.
        ASSERT_NO_FATAL_FAILURE(openDevice());
        EXPECT_EQ(received(1), Bytes{0x80});
        port_->send(0x02);
        EXPECT_EQ(received(1), Bytes{0x8F});
        port_->send(0x02);
        // Shows that the second answer has been taken in; a bill put in before that would be
        // refused as powering up.
        ASSERT_TRUE(sim_->waitForLog("power-up done")) << sim_->log();
    }

    // The next bytes from the device, fewer if they do not come.
    Bytes received(std::size_t count) {
        Bytes bytes;
        // The first timeout ends the loop, so missing bytes cost one wait of 20 s in all, and the
        // shorter result then fails the caller's comparison.
        while (bytes.size() < count)
            if (const auto byte = port_->nextByte())
                bytes.push_back(*byte);
            else
                break;
        return bytes;
    }

    std::string folder_;
    std::string deviceLine_;
    std::optional<SimProcess> sim_;
    std::optional<ConsolePort> port_;
};

TEST_F(SimulatorProcess, PowersUpAndFollowsTheConsolesDecisions) {
    ASSERT_NO_FATAL_FAILURE(connect());
    sim_->command("bill 3");
    EXPECT_EQ(received(2), (Bytes{0x81, 0x42}));
    port_->send(0x02);
    EXPECT_EQ(received(1), Bytes{0x10});
    sim_->command("bill 3");
    EXPECT_EQ(received(2), (Bytes{0x81, 0x42}));
    port_->send(0x0F);
    EXPECT_EQ(received(1), Bytes{0x11});
    // This note ends the second round, so once it is in the log, the lines looked for below must
    // be there too.
    ASSERT_TRUE(sim_->waitForLog("bill 3 returned")) << sim_->log();

    EXPECT_NE(deviceIn(deviceLine_, "./ba-sim.tty"), "") << deviceLine_;
    for (const char* line :
         {"ba-sim: sent 0x80\n", "ba-sim: received 0x02\n", "ba-sim: sent 0x8F\n",
          "ba-sim: bill 3 inserted\n", "ba-sim: sent 0x81\n", "ba-sim: sent 0x42\n",
          "ba-sim: bill 3 stacked\n", "ba-sim: received 0x0F\n"})
        EXPECT_NE(sim_->log().find(line), std::string::npos) << line << "\n" << sim_->log();
}

TEST_F(SimulatorProcess, RefusesBillsWhileDisabled) {
    ASSERT_NO_FATAL_FAILURE(connect());
    port_->send(0x3E);
    // Commands and console bytes reach the simulator by separate ways, so their order is not
    // fixed. Waiting for the log after each one makes sure that it has been handled before the
    // next is sent.
    ASSERT_TRUE(sim_->waitForLog("disabled: refusing bills"));
    sim_->command("bill 1");
    ASSERT_TRUE(sim_->waitForLog("bill 1 refused: disabled"));
    // A refused bill sends nothing, which cannot be waited for. The status byte serves as a
    // marker: had the bill gone into escrow, 0x81 would arrive first.
    sim_->command("status 2F");
    EXPECT_EQ(received(1), Bytes{0x2F}) << "nothing may come before the status report";
    port_->send(0x5E);
    ASSERT_TRUE(sim_->waitForLog("enabled: taking bills"));
    sim_->command("bill 1");
    EXPECT_EQ(received(2), (Bytes{0x81, 0x40}));
}

TEST_F(SimulatorProcess, ExplainsABadCommandAndChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(connect());
    sim_->command("bill 17");
    EXPECT_TRUE(sim_->waitForLog("ba-sim: bill takes a bill type from 1 to 16, not '17'\n"));
    sim_->command("jam");
    EXPECT_TRUE(sim_->waitForLog("ba-sim: unknown command 'jam' (try help)\n"));
    // A good bill at the end shows that the bad commands sent no byte and left the device taking
    // bills.
    sim_->command("bill 2");
    EXPECT_EQ(received(2), (Bytes{0x81, 0x41}));
}

TEST_F(SimulatorProcess, ReturnsAnUndecidedBill) {
    // The process runs on the real clock, so the timeout is cut from 30 s to 1 s. The last byte,
    // 0x11, then comes without any answer from the console.
    ASSERT_NO_FATAL_FAILURE(connect({"--escrow-timeout", "1"}));
    sim_->command("bill 4");
    EXPECT_EQ(received(3), (Bytes{0x81, 0x43, 0x11}));
    EXPECT_TRUE(sim_->waitForLog("bill 4 returned: no decision in time"));
}

// The unanswered power-up goes on after 2 s; the script's wait must hold its last line back
// until after that.
TEST_F(SimulatorProcess, RunsTheScriptThenStandardInput) {
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before the simulator starts.
    std::ofstream(fs::path(folder_) / "bills.txt") << "# raw bytes\n"
                                                      "status 2F\n"
                                                      "jam\n"
                                                      "wait 2100\n"
                                                      "send 55\n";
    start({"--script", "bills.txt"});
    // Written before the script is done, yet its byte 0x66 has to come last, because standard
    // input waits for the script to end.
    sim_->command("send 66");
    ASSERT_NO_FATAL_FAILURE(openDevice());
    // 0x80 goes out at the start and the script's 0x2F follows during the power-up. With no
    // answer, 0x8F comes after 2 s, and the wait of 2100 ms holds 0x55 back until then.
    EXPECT_EQ(received(5), (Bytes{0x80, 0x2F, 0x8F, 0x55, 0x66}));
    EXPECT_TRUE(sim_->waitForLog("ba-sim: bills.txt:3: unknown command 'jam' (try help)\n"));
    sim_->command("quit");
    EXPECT_EQ(sim_->exitCode(), 0);
}

// The script's bill is put in once the console has answered both power-up reports, not refused
// while they are on the line.
TEST_F(SimulatorProcess, AScriptsBillWaitsForThePowerUp) {
    std::ofstream(fs::path(folder_) / "bills.txt") << "bill 2\n";
    ASSERT_NO_FATAL_FAILURE(connect({"--script", "bills.txt"}));
    EXPECT_EQ(received(2), (Bytes{0x81, 0x41}));
    // The bytes alone would also fit a bill that was refused and then tried again, so the log must
    // not speak of a refusal.
    EXPECT_EQ(sim_->log().find("refused"), std::string::npos) << sim_->log();
    sim_->command("quit");
    EXPECT_EQ(sim_->exitCode(), 0);
}

// At the end of its input the simulator still waits for the console's decision on the bill.
TEST_F(SimulatorProcess, EndOfInputWaitsForTheBillInEscrow) {
    ASSERT_NO_FATAL_FAILURE(connect());
    sim_->command("bill 3");
    sim_->closeInput();
    EXPECT_EQ(received(2), (Bytes{0x81, 0x42}));
    // The simulator ends right after its answer 0x10, which may go with the closed line, so its
    // log tells what it did.
    port_->send(0x02);
    EXPECT_EQ(sim_->exitCode(), 0);
    const std::string& log = sim_->log();
    // One search text with three lines in it, so they must follow each other directly: the answer,
    // the stacked bill, and only then the stop.
    EXPECT_NE(log.find("sent 0x10\nba-sim: bill 3 stacked\nba-sim: stopping: end of input\n"),
              std::string::npos)
        << log;
}

TEST_F(SimulatorProcess, DemoPutsInBillsWithoutInput) {
    ASSERT_NO_FATAL_FAILURE(connect({"--demo", "1", "--seed", "5"}));
    // Without --demo the end of input stops the simulator. Here it has to run on, so the test ends
    // it with SIGTERM.
    sim_->closeInput();
    const Bytes escrow = received(2);
    ASSERT_EQ(escrow.size(), 2u);
    EXPECT_EQ(escrow[0], 0x81);
    // Only the range is checked, so the test does not depend on which type the seed happens to
    // give.
    EXPECT_GE(escrow[1], 0x40);
    EXPECT_LE(escrow[1], 0x4F);
    port_->send(0x02);
    EXPECT_EQ(received(1), Bytes{0x10});
    sim_->signal(SIGTERM);
    EXPECT_EQ(sim_->exitCode(), 0);
}

// The script's bills come first, though the demo's interval is up long before the script is done.
TEST_F(SimulatorProcess, DemoBillsFollowTheScriptsBills) {
    const std::string script = folder_ + "/bills.txt";
    std::ofstream(script) << "bill 3\nwait 1500\nbill 4\nwait 1500\nbill 5\n";
    // With an interval of 1 s, a demo bill would fall due within each wait of 1500 ms and turn up
    // among the script's bills if it were not held back.
    ASSERT_NO_FATAL_FAILURE(connect({"--script", script, "--demo", "1", "--seed", "5"}));
    // The type bytes of bills 3, 4 and 5. Each bill is accepted straight away, so that the escrow
    // is free when the script puts in the next one.
    for (const std::uint8_t type : {0x42, 0x43, 0x44}) {
        EXPECT_EQ(received(2), (Bytes{0x81, type})) << sim_->log();
        port_->send(0x02);
        EXPECT_EQ(received(1), Bytes{0x10});
    }
    EXPECT_EQ(received(1), Bytes{0x81}) << "the demo goes on after the script";
    sim_->signal(SIGTERM);
    EXPECT_EQ(sim_->exitCode(), 0);
}

struct StopRow {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // process as their argument.
    void (*stop)(SimProcess& sim);
};

void PrintTo(const StopRow& row, std::ostream* out) {
    *out << row.name;
}

// SimulatorProcess is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SimulatorStop : public SimulatorProcess, public testing::WithParamInterface<StopRow> {};

TEST_P(SimulatorStop, RemovesTheLinkAndExitsWithZero) {
    ASSERT_NO_FATAL_FAILURE(connect());
    // Checked first, since otherwise the last line would also pass for a link that was never made.
    ASSERT_TRUE(linkExists());
    GetParam().stop(*sim_);
    EXPECT_EQ(sim_->exitCode(), 0) << sim_->log();
    EXPECT_FALSE(linkExists());
}

INSTANTIATE_TEST_SUITE_P(
    Sim, SimulatorStop,
    testing::Values(StopRow{"Quit", [](SimProcess& sim) { sim.command("quit"); }},
                    StopRow{"EndOfInput", [](SimProcess& sim) { sim.closeInput(); }},
                    StopRow{"Terminate", [](SimProcess& sim) { sim.signal(SIGTERM); }},
                    StopRow{"Interrupt", [](SimProcess& sim) { sim.signal(SIGINT); }}),
    [](const testing::TestParamInfo<StopRow>& info) { return info.param.name; });

// A link that an earlier run left behind: to a pseudo-terminal's device that has gone since.
TEST_F(SimulatorProcess, ReplacesAStaleLinkOfItsOwn) {
    fs::create_symlink("/dev/pts/987654", linkPath());
    start();
    const std::string line = sim_->outputLine();
    const std::string device = deviceIn(line, "./ba-sim.tty");
    ASSERT_NE(device, "") << line;
    // The stale target has the same form as a live one, so only the comparison with the device
    // just announced shows that the link was replaced.
    EXPECT_EQ(fs::read_symlink(linkPath()), device);
    ASSERT_TRUE(port_.emplace(linkPath()).isOpen());
    EXPECT_EQ(received(1), Bytes{0x80});
}

// What is at the link's path before the simulator starts, made in the test's folder.
struct PlacedRow {
    const char* name;
    // Gets the link's path as at, and the test's folder for whatever else the row needs, such as
    // the file that a link points to.
    std::function<void(const fs::path& at, const fs::path& folder)> place;
    const char* says;
};

void PrintTo(const PlacedRow& row, std::ostream* out) {
    *out << row.name;
}

// A file, a folder, or a link that is not one of its own (to a file of the user's, to a folder,
// to a device other than a pseudo-terminal's, or to one not under /dev/pts itself).
const PlacedRow Placed[] = {
    {"File", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "notes\n"; },
     "it is not a symbolic link"},
    {"Folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
     "it is not a symbolic link"},
    {"LinkToAFile",
     [](const fs::path& at, const fs::path& folder) {
         fs::create_directory(folder / "other");
         std::ofstream(folder / "other" / "notes.txt") << "notes\n";
         fs::create_symlink(folder / "other" / "notes.txt", at);
     },
     "it is not a link of ours to a pseudo-terminal"},
    {"LinkToAFolder", [](const fs::path& at, const fs::path&) { fs::create_symlink("/tmp", at); },
     "it is not a link of ours to a pseudo-terminal"},
    {"LinkToADevice",
     [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/null", at); },
     "it is not a link of ours to a pseudo-terminal"},
    {"LinkPastThePseudoTerminals",
     [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/pts/../null", at); },
     "it is not a link of ours to a pseudo-terminal"},
};

// The kind of what is at Path and, for a link, where it points.
std::string describe(const fs::path& path) {
    // symlink_status looks at the link itself; following it would describe the target and hide
    // that a link was there.
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status))
        return "link to " + fs::read_symlink(path).string();
    // A file is told by its size: "notes\n" gives "file of 6", so a file that was emptied no
    // longer matches.
    return fs::is_directory(status) ? "folder" : "file of " + std::to_string(fs::file_size(path));
}

class SimulatorLinkPath : public SimulatorProcess, public testing::WithParamInterface<PlacedRow> {};

// Each row puts something at the link's path that must survive the run. The target
// "/dev/pts/../null" begins like a pseudo-terminal's path but leads to /dev/null, so comparing the
// beginning alone would not be enough to tell it apart.
TEST_P(SimulatorLinkPath, LeavesWhatItDidNotMakeAloneAndSaysWhy) {
    GetParam().place(linkPath(), folder_);
    const std::string before = describe(linkPath());
    start();
    EXPECT_EQ(sim_->exitCode(), 1);
    EXPECT_NE(sim_->log().find("will not replace ./ba-sim.tty: " + std::string(GetParam().says)),
              std::string::npos)
        << sim_->log();
    // Compared after the exit, so anything the simulator removes on its way out would show as
    // well.
    EXPECT_EQ(describe(linkPath()), before);
}

INSTANTIATE_TEST_SUITE_P(Sim, SimulatorLinkPath, testing::ValuesIn(Placed),
                         [](const testing::TestParamInfo<PlacedRow>& info) {
                             return std::string(info.param.name);
                         });

struct ArgumentsRow {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    // May run over a line break, as in "--link needs a value\nusage:", which also settles that the
    // usage comes right after the reason.
    const char* says;
};

void PrintTo(const ArgumentsRow& row, std::ostream* out) {
    *out << row.name;
}

class SimulatorArguments : public SimulatorProcess,
                           public testing::WithParamInterface<ArgumentsRow> {};

TEST_P(SimulatorArguments, EndAtOnceWithUsageOrAReason) {
    start(GetParam().arguments);
    EXPECT_EQ(sim_->exitCode(), GetParam().exitCode);
    // Output and log are searched as one text, so a row need not say which of them carries its
    // words.
    EXPECT_NE((sim_->output() + sim_->log()).find(GetParam().says), std::string::npos)
        << sim_->output() << sim_->log();
    // Asks about the link itself, so even one that points to a closed device would fail the test:
    // a run that ends on its arguments must leave no link behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(linkPath())));
}

INSTANTIATE_TEST_SUITE_P(
    Sim, SimulatorArguments,
    testing::Values(ArgumentsRow{"Help", {"--help"}, 0, "usage: ba-sim"},
                    ArgumentsRow{
                        "UnknownOption", {"--verbose"}, 2, "unknown option '--verbose'\nusage:"},
                    ArgumentsRow{"MissingValue", {"--link"}, 2, "--link needs a value\nusage:"},
                    ArgumentsRow{"MissingScript",
                                 {"--script", "no-such-script.txt"},
                                 2,
                                 "cannot read the script no-such-script.txt"}),
    [](const testing::TestParamInfo<ArgumentsRow>& info) { return info.param.name; });

} // namespace
