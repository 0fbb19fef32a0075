// The program ba-console itself, started in a folder of its own on a private X server: it opens the
// port that "comm.ini" names, reports a port that does not open and ends with 1 before its window
// shows, and ends with 0 as soon as its window is closed, with the link and without.
#include "PrivateDisplay.h"
#include "PtyFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string WindowTitle = "Vadrel Protocol";
const std::string BillValues = "1\r\n2\r\n5\r\n10\r\n20\r\n50\r\n100\r\n200\r\n";

// Generous bounds: they only keep a broken program from hanging the suite.
constexpr auto StartBound = 60s;
constexpr auto EndBound = 30s;

class ProgramTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Display = std::make_unique<PrivateDisplay>(); }
    static void TearDownTestSuite() { Display.reset(); }

    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        Folder = std::filesystem::temp_directory_path() /
                 ("ba-e2e-" + std::to_string(getpid()) + "-" + test->name());
        std::filesystem::create_directories(Folder);
    }

    void TearDown() override {
        Program.reset();
        std::filesystem::remove_all(Folder);
    }

    void Write(const std::string& Name, const std::string& Text) {
        std::ofstream(Folder / Name, std::ios::binary) << Text;
    }

    void WriteCommIni(const std::string& Device) {
        Write("comm.ini", "[Port]\r\nPort=" + Device + "\r\nBaud=9600,n,8,1\r\n");
    }

    void Start() {
        Program = std::make_unique<ChildProcess>(
            BA_CONSOLE, std::vector<std::string>{},
            ChildProcess::Options{
                .Folder = Folder.string(),
                .Environment = {"DISPLAY=" + Display->Name(), "QT_QPA_PLATFORM=xcb"}});
    }

    std::optional<XWindow> MainWindow(std::chrono::milliseconds Timeout = StartBound) const {
        return Display->WaitForWindow([] { return Display->WindowsTitled(WindowTitle); }, Timeout);
    }

    std::optional<XWindow> ProgramWindow() const {
        const pid_t pid = Program->Pid();
        return Display->WaitForWindow([pid] { return Display->WindowsOf(pid); }, StartBound);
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

    // Closes the main window the way its close box does; the exit code, once the program ended.
    std::optional<int> CloseWindow(XWindow Window) {
        Display->RequestClose(Window);
        return Program->Wait(EndBound);
    }

    static inline std::unique_ptr<PrivateDisplay> Display;
    std::filesystem::path Folder;
    PtyFixture Device;
    std::unique_ptr<ChildProcess> Program;
};

TEST_F(ProgramTest, OpensTheNamedPortShowsItsWindowAndEndsWithZeroOnClose) {
    WriteCommIni(Device.SlavePath());
    Write("BILLVALUE.TXT", BillValues);
    Start();

    const std::optional<XWindow> window = MainWindow();
    ASSERT_TRUE(window) << "no main window";
    EXPECT_TRUE(HoldsOpen(Device.SlavePath()));
    EXPECT_EQ(Display->Geometry(*window), "815x388+115+134")
        << "the stored outer size less the frame, at the stored place";
    EXPECT_EQ(Display->IconSize(*window), "32x32") << "the application icon";
    EXPECT_EQ(CloseWindow(*window), 0);
}

TEST_F(ProgramTest, EndsPromptlyOnCloseWhileTheDeviceKeepsSending) {
    WriteCommIni(Device.SlavePath());
    Write("BILLVALUE.TXT", BillValues);
    Start();
    const std::optional<XWindow> window = MainWindow();
    ASSERT_TRUE(window) << "no main window";

    // Reports keep arriving, so batches are being read and handed over while the window closes.
    std::atomic<bool> sending = true;
    std::thread device([&] {
        try {
            while (sending) {
                Device.Write({0x2F});
                std::this_thread::sleep_for(2ms);
            }
        } catch (const std::exception& E) {
            ADD_FAILURE() << E.what();
        }
    });
    std::this_thread::sleep_for(300ms);
    const std::optional<int> exitCode = CloseWindow(*window);
    sending = false;
    device.join();
    EXPECT_EQ(exitCode, 0);
}

TEST_F(ProgramTest, WithoutConfigurationItShowsTheErrorRunsWithoutTheLinkAndEndsWithZero) {
    Write("BILLVALUE.TXT", BillValues);
    Start();

    const std::optional<XWindow> box = ProgramWindow();
    ASSERT_TRUE(box) << "no message box";
    EXPECT_EQ(Display->Title(*box), "") << "the application's title";
    EXPECT_TRUE(Display->WindowsTitled(WindowTitle).empty()) << "the window shows only afterwards";
    Display->PressKey(*box, "Return");

    const std::optional<XWindow> window = MainWindow();
    ASSERT_TRUE(window) << "no main window after the message";
    EXPECT_EQ(CloseWindow(*window), 0);
}

TEST_F(ProgramTest, APortThatDoesNotOpenEndsTheProgramWithOneBeforeItsWindowShows) {
    WriteCommIni("/nonexistent/COM1");
    Write("BILLVALUE.TXT", BillValues);
    Start();

    const std::optional<XWindow> box = ProgramWindow();
    ASSERT_TRUE(box) << "no message box";
    EXPECT_EQ(Display->Title(*box), "");
    EXPECT_TRUE(Display->WindowsTitled(WindowTitle).empty());
    Display->PressKey(*box, "Return");

    EXPECT_EQ(Program->Wait(EndBound), 1);
    EXPECT_TRUE(Display->WindowsTitled(WindowTitle).empty()) << "the window never showed";
}

} // namespace
