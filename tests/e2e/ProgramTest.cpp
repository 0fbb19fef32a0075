// The program ba-console itself, started in a folder of its own on a private X server: it opens the
// port that "comm.ini" names, reports a port that does not open and ends with 1 before its window
// shows, and ends with 0 as soon as its window is closed, with the link and without.
#include "ConsoleProgram.h"
#include "PtyFixture.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

class ProgramTest : public ConsoleProgram {
protected:
    std::optional<XWindow> ProgramWindow() const {
        const pid_t pid = Program->Pid();
        return Display->WaitForWindow([pid] { return Display->WindowsOf(pid); }, StartBound);
    }

    // Answers the program's message box with Return, as the operator does. A box that has just
    // been mapped may not take the key yet, so the key is pressed again while the box stays.
    void AnswerBox(XWindow Box) const {
        const pid_t pid = Program->Pid();
        for (int attempt = 0; attempt < 20; ++attempt) {
            Display->PressKey(Box, "Return");
            const std::optional<XWindow> gone = Display->WaitForWindow(
                [pid, Box] {
                    const std::vector<XWindow> shown = Display->WindowsOf(pid);
                    return std::find(shown.begin(), shown.end(), Box) == shown.end()
                               ? std::vector<XWindow>{Box}
                               : std::vector<XWindow>{};
                },
                1s);
            if (gone)
                return;
        }
    }

    // Whether the program holds the device open.
    bool HoldsOpen(const std::string& Device) const {
        const auto fds = std::filesystem::path("/proc") / std::to_string(Program->Pid()) / "fd";
        for (const auto& fd : std::filesystem::directory_iterator(fds)) {
            std::error_code unreadable;
            if (std::filesystem::read_symlink(fd.path(), unreadable) == Device)
                return true;
        }
        return false;
    }

    PtyFixture Device;
};

TEST_F(ProgramTest, OpensTheNamedPortShowsItsWindowAndEndsWithZeroOnClose) {
    WriteCommIni(Device.SlavePath());
    WriteBillValues();
    Start();

    const std::optional<XWindow> window = MainWindow();
    ASSERT_TRUE(window) << "no main window";
    EXPECT_TRUE(HoldsOpen(Device.SlavePath()));
    EXPECT_EQ(Display->Geometry(*window), "815x388+115+134")
        << "the stored outer size less the frame, at the stored place";
    EXPECT_EQ(Display->IconSize(*window), "32x32") << "the application icon";
    EXPECT_EQ(Display->WindowClass(*window), "ba-console/ba-console") << "the desktop entry's name";
    EXPECT_EQ(CloseWindow(*window), 0);
}

TEST_F(ProgramTest, EndsPromptlyOnCloseWhileTheDeviceKeepsSending) {
    WriteCommIni(Device.SlavePath());
    WriteBillValues();
    Start();
    const std::optional<XWindow> window = MainWindow();
    ASSERT_TRUE(window) << "no main window";

    // Reports keep arriving, so a batch is being read while the window closes: once the first
    // report has been read, the read goes on.
    std::atomic<bool> sending = true;
    std::promise<void> firstSent;
    std::thread device([&] {
        try {
            Device.Write({0x2F});
            firstSent.set_value();
            while (sending) {
                std::this_thread::sleep_for(2ms); // the device's own pace
                Device.Write({0x2F});
            }
        } catch (const std::exception& E) {
            ADD_FAILURE() << E.what();
        }
    });
    firstSent.get_future().wait();
    EXPECT_TRUE(Device.WaitUntilRead(10s)) << "the program does not read";
    const std::optional<int> exitCode = CloseWindow(*window);
    sending = false;
    device.join();
    EXPECT_EQ(exitCode, 0);
}

TEST_F(ProgramTest, WithoutConfigurationItShowsTheErrorRunsWithoutTheLinkAndEndsWithZero) {
    WriteBillValues();
    Start();

    const std::optional<XWindow> box = ProgramWindow();
    ASSERT_TRUE(box) << "no message box";
    EXPECT_EQ(Display->Title(*box), "") << "the application's title";
    EXPECT_EQ(Display->WindowClass(*box), "ba-console/ba-console");
    EXPECT_TRUE(Display->WindowsTitled(WindowTitle).empty()) << "the window shows only afterwards";
    AnswerBox(*box);

    const std::optional<XWindow> window = MainWindow();
    ASSERT_TRUE(window) << "no main window after the message";
    EXPECT_EQ(CloseWindow(*window), 0);
}

TEST_F(ProgramTest, APortThatDoesNotOpenEndsTheProgramWithOneBeforeItsWindowShows) {
    WriteCommIni("/nonexistent/COM1");
    WriteBillValues();
    Start();

    const std::optional<XWindow> box = ProgramWindow();
    ASSERT_TRUE(box) << "no message box";
    EXPECT_EQ(Display->Title(*box), "");
    EXPECT_TRUE(Display->WindowsTitled(WindowTitle).empty());
    AnswerBox(*box);

    EXPECT_EQ(Program->Wait(EndBound), 1);
    EXPECT_TRUE(Display->WindowsTitled(WindowTitle).empty()) << "the window never showed";
}

} // namespace
