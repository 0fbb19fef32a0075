// A port that does not open: the box keeps its message and tells, under it, where the port is,
// why the system refused it and what to do; the program still ends with exit code 1.
#include "ChildProcess.h"
#include "StartupRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr uid_t Nobody = 65534;

struct OpenErrorCase {
    const char* Name;
    // Makes the port fail to open; the path comm.ini names ("@PORT@" for the device's).
    std::function<std::string(StartupRun&)> Break;
    std::optional<uid_t> User;
    std::vector<std::string> Told; // parts of the further text, in order
};

std::ostream& operator<<(std::ostream& Out, const OpenErrorCase& C) {
    return Out << C.Name;
}

// The device's side as another program holds it: its lock taken, as any opener takes it.
class HeldDevice {
public:
    explicit HeldDevice(const std::string& Path) : FFd(::open(Path.c_str(), O_RDWR | O_NOCTTY)) {
        if (FFd < 0 || ::flock(FFd, LOCK_EX | LOCK_NB) != 0)
            throw std::runtime_error("cannot hold " + Path);
    }
    ~HeldDevice() { ::close(FFd); }

private:
    int FFd;
};

const OpenErrorCase Cases[] = {
    {"NotInTheGroupOfThePort",
     [](StartupRun& Run) {
         // Root's and its group's alone, as a port of the dialout group is to others.
         if (::chown(Run.Device.SlavePath().c_str(), 0, 0) != 0 ||
             ::chmod(Run.Device.SlavePath().c_str(), 0660) != 0)
             throw std::runtime_error("cannot give the port away");
         return std::string("@PORT@");
     },
     Nobody,
     {"Port: /dev/pts/", "Reason: Permission denied.", "dialout", "usermod -aG dialout",
      "newgrp dialout"}},
    {"HeldByAnotherProgram",
     [](StartupRun&) { return std::string("@PORT@"); },
     std::nullopt,
     {"Port: /dev/pts/", "Reason: Device or resource busy.", "Another program holds this port"}},
    {"MistypedPathById",
     [](StartupRun&) { return std::string("/dev/serial/by-id/usb-No_Such_Adapter-if00-port0"); },
     std::nullopt,
     {"Port: /dev/serial/by-id/usb-No_Such_Adapter-if00-port0",
      "Reason: No such file or directory.", "plugged in", "/dev/serial/by-id"}},
    {"ComNameWithoutADevice",
     [](StartupRun&) { return std::string("COM99"); },
     std::nullopt,
     {"Port: COM99 (/dev/ttyS98)", "Reason: No such file or directory.", "/dev/serial/by-id"}},
};

class OpenErrorTest : public testing::TestWithParam<OpenErrorCase> {};

TEST_P(OpenErrorTest, TellsWhereWhyAndWhatToDoUnderTheMessage) {
    const OpenErrorCase& row = GetParam();
    if (row.User && !CanRunAsAnotherUser())
        GTEST_SKIP() << "needs root: gives the port to root and runs the probe as another user";
    StartupRun run(std::string("open-") + row.Name);
    run.Write("comm.ini", "[Port]\r\nPort=" + row.Break(run) + "\r\nBaud=9600,n,8,1\r\n");
    run.Write("BILLVALUE.TXT", "1\r\n2\r\n");
    std::optional<HeldDevice> held;
    if (std::string(row.Name) == "HeldByAnotherProgram")
        held.emplace(run.Device.SlavePath());

    const std::optional<int> exitCode = run.Probe(60s, row.User);
    ASSERT_TRUE(exitCode) << "start-up did not end";
    EXPECT_EQ(*exitCode, 1);
    ASSERT_EQ(run.Report().Boxes.size(), 1u);
    const ProbeBox& box = run.Report().Boxes[0];
    EXPECT_EQ(box.Text, "The COM1 open error !");
    std::size_t from = 0;
    for (const std::string& part : row.Told) {
        const std::size_t at = box.Further.find(part, from);
        EXPECT_NE(at, std::string::npos) << "\"" << part << "\" in order in:\n" << box.Further;
        if (at != std::string::npos)
            from = at + part.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, OpenErrorTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<OpenErrorCase>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
