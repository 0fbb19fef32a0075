/*
 * Starts ba-console as a child process in a folder prepared for it and holds on to it for a test.
 * The constructors end in one that writes the input files, starts the program and blocks until a
 * window with the expected title shows, so a constructed object has a window to act on. The other
 * calls then ask the process, the display or /proc about that child. The pseudo-terminal is
 * shared, so it can outlive one console and serve the next.
 */
#include "RunningConsole.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const std::string WindowTitle = "Vadrel Protocol";
// Switches 1 and 2 are on in the window's design; the others answer an escrow report with 0x0F.
const std::string BillValues =
    "1\r\n2\r\n5\r\n10\r\n20\r\n50\r\n100\r\n200\r\n500\r\n1000\r\n2000\r\n5000\r\n"
    "10000\r\n20000\r\n50000\r\n99999\r\n";

} // namespace

RunningConsole::RunningConsole(const PrivateDisplay& Display)
    : RunningConsole(Display, Options{}) {}

RunningConsole::RunningConsole(const PrivateDisplay& Display, const Options& Settings)
    : RunningConsole(Display, std::make_shared<PtyFixture>(), Settings) {}

RunningConsole::RunningConsole(const PrivateDisplay& Display, std::shared_ptr<PtyFixture> Device,
                               const Options& Settings)
    : FDisplay(Display), FFolder("robust"), FDevice(std::move(Device)) {
    // Both files must be in the folder before the program starts there.
    FFolder.WriteCommIni(FDevice->SlavePath(), Settings.Settings, Settings.MoreCommIniLines);
    FFolder.Write("BILLVALUE.TXT", BillValues);
    if (Settings
            .User) // read and write for everyone, as a tty of the dialout group is for its users
        std::filesystem::permissions(FDevice->SlavePath(),
                                     static_cast<std::filesystem::perms>(0666));
    FProgram = std::make_unique<ChildProcess>(
        BA_CONSOLE, std::vector<std::string>{},
        ChildProcess::Options{.Folder = FFolder.Path().string(),
                              .Environment = {"DISPLAY=" + Display.Name(), "QT_QPA_PLATFORM=xcb"},
                              .User = Settings.User,
                              .ErrorsToOutput = Settings.ErrorsToOutput,
                              .FileSizeLimit = Settings.FileSizeLimit});
    const pid_t pid = FProgram->Pid();
    // The program may own windows with other titles, so those of its process are filtered by
    // title.
    const std::optional<XWindow> window = Display.WaitForWindow(
        [&] {
            std::vector<XWindow> titled;
            for (const XWindow w : Display.WindowsOf(pid))
                if (Display.Title(w) == WindowTitle)
                    titled.push_back(w);
            return titled;
        },
        60s);
    // A throw here destroys the members in reverse order, so the child process goes before its
    // device and folder.
    if (!window)
        throw std::runtime_error("ba-console showed no main window");
    FWindow = *window;
}

RunningConsole::~RunningConsole() {
    FProgram.reset();
}

pid_t RunningConsole::Pid() const {
    return FProgram->Pid();
}

bool RunningConsole::Running() {
    // The optional is tested, not its number, so an exit code of 0 counts as ended too.
    return !FProgram->Wait(0ms) && !FDisplay.WindowsOf(FProgram->Pid()).empty();
}

std::chrono::duration<double> RunningConsole::ProcessorTime() const {
    std::ifstream stat("/proc/" + std::to_string(FProgram->Pid()) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name in parentheses may hold blanks; the fields after it are plain. The first
    // of them is field 3; utime and stime are fields 14 and 15.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    // Eleven reads drop fields 3 to 13, which leaves utime as the next one.
    for (int i = 0; i < 11; ++i)
        fields >> field;
    long long user = 0, system = 0;
    if (!(fields >> user >> system))
        throw std::runtime_error("cannot read the processor time of ba-console");
    // Both counts are in clock ticks: at 100 ticks per second, 120 user and 30 system ticks give
    // 1.5 seconds.
    return std::chrono::duration<double>(static_cast<double>(user + system) /
                                         static_cast<double>(sysconf(_SC_CLK_TCK)));
}

std::optional<int> RunningConsole::Close() {
    FDisplay.RequestClose(FWindow);
    return Ended();
}

std::optional<int> RunningConsole::Ended() {
    return FProgram->Wait(30s);
}

std::chrono::duration<double> ProcessorTimeOver(const RunningConsole& Console,
                                                std::chrono::milliseconds Period) {
    const auto before = Console.ProcessorTime();
    std::this_thread::sleep_for(Period); // the period measured, not a wait for an event
    return Console.ProcessorTime() - before;
}
