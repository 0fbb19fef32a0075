// Starting where the desktop is missing a part: no display at all, a display that is not there,
// or no session bus (whose absence libdbus would otherwise fill by running a dbus-launch found
// through PATH, here one planted in the console's folder).
#include "ChildProcess.h"
#include "ConsoleFolder.h"
#include "PrivateDisplay.h"
#include "PtyFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct NoDisplayCase {
    const char* Name;
    std::string Display; // empty: DISPLAY not set
    std::string Told;
};

std::ostream& operator<<(std::ostream& Out, const NoDisplayCase& C) {
    return Out << C.Name;
}

const NoDisplayCase NoDisplayCases[] = {
    {"NoneSet", "", "ba-console: cannot open a display: DISPLAY is not set\n"},
    {"NoneThere", ":4711", "ba-console: cannot open display \":4711\"\n"},
};

class NoDisplayTest : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayTest, SaysSoInOneLineAndExitsWithOne) {
    PtyFixture device;
    ConsoleFolder folder("no-display");
    folder.WriteCommIni(device.SlavePath());
    folder.Write("BILLVALUE.TXT", "1\r\n2\r\n");
    const std::string display = GetParam().Display;
    ChildProcess console(BA_CONSOLE, {},
                         {.Folder = folder.Path().string(),
                          .Environment = {display.empty() ? "DISPLAY" : "DISPLAY=" + display,
                                          "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY"},
                          .ErrorsToOutput = true});
    EXPECT_EQ(console.Wait(30s), 1);
    EXPECT_EQ(console.Output(), GetParam().Told);
}

INSTANTIATE_TEST_SUITE_P(Rows, NoDisplayTest, testing::ValuesIn(NoDisplayCases),
                         [](const testing::TestParamInfo<NoDisplayCase>& Info) {
                             return std::string(Info.param.Name);
                         });

TEST(NoSessionBusTest, LaunchesNoBusFromThePath) {
    const PrivateDisplay display;
    PtyFixture device;
    ConsoleFolder folder("no-session-bus");
    folder.WriteCommIni(device.SlavePath());
    folder.Write("BILLVALUE.TXT", "1\r\n2\r\n");
    const std::filesystem::path marker = folder.Path() / "launched";
    folder.Write("dbus-launch", "#!/bin/sh\ntouch '" + marker.string() + "'\nexit 1\n");
    std::filesystem::permissions(folder.Path() / "dbus-launch", std::filesystem::perms::owner_all);
    const std::filesystem::path runtime = folder.Path() / "runtime";
    std::filesystem::create_directory(runtime); // no bus socket in it
    ChildProcess console(BA_CONSOLE, {},
                         {.Folder = folder.Path().string(),
                          .Environment = {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb",
                                          "DBUS_SESSION_BUS_ADDRESS", "PATH=:/usr/bin:/bin",
                                          "XDG_RUNTIME_DIR=" + runtime.string()},
                          .DiscardErrors = true});
    // Shown and answering: the start, where Qt looks for the session bus, is over.
    ASSERT_TRUE(display.WaitForWindow([&] { return display.WindowsOf(console.Pid()); }, 60s));
    device.Write({0x80});
    EXPECT_EQ(device.ReadExactly(1, 30s), (std::vector<std::uint8_t>{0x02}));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a dbus-launch from the PATH ran";
    ::kill(console.Pid(), SIGTERM);
    EXPECT_EQ(console.Wait(30s), 0);
}

} // namespace
