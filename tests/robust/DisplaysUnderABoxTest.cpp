// While a message box is open, the money displays go on showing what the acceptor credits: the
// box of a journal that cannot be written and the box of a Journal= line that names no usable
// path both open from a call handed to the window's thread, and neither may hold the window's
// repaints until it is dismissed. The box is moved off the main window so that the window's
// pixels are its own.
#include "ChildProcess.h"
#include "RunningConsole.h"
#include "ShownCells.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct BoxRow {
    const char* Name;
    // The Journal= line, given a folder of the test's own.
    std::function<std::string(const std::filesystem::path& Folder)> JournalLine;
};

std::ostream& operator<<(std::ostream& Out, const BoxRow& R) {
    return Out << R.Name;
}

const BoxRow Boxes[] = {
    {"JournalCannotBeWritten",
     [](const std::filesystem::path& Folder) { return "Journal=" + Folder.string(); }},
    {"JournalLineRefused", [](const std::filesystem::path&) { return "Journal = x.db"; }},
};

// The count and the credit total displays, as their cells show them, without the blank cells.
struct Shown {
    std::string Count, Total;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& S, std::ostream* Out) {
    *Out << "count \"" << S.Count << "\", total \"" << S.Total << "\"";
}

std::string Digits(std::string Cells) {
    Cells.erase(0, Cells.find_first_not_of(' '));
    return Cells;
}

// The displays' places in the window's inside, as the stored layout puts them.
Shown ShownOn(const QImage& Window) {
    return {Digits(ShownCells(Window, 8, 168, 130)), Digits(ShownCells(Window, 8, 232, 330))};
}

class DisplaysUnderABoxTest : public testing::TestWithParam<BoxRow> {
protected:
    static void SetUpTestSuite() { Display = std::make_unique<PrivateDisplay>(); }
    static void TearDownTestSuite() { Display.reset(); }

    std::vector<XWindow> BoxesOf(const RunningConsole& Console) const {
        std::vector<XWindow> boxes;
        for (const XWindow w : Display->WindowsOf(Console.Pid()))
            if (w != Console.Window())
                boxes.push_back(w);
        return boxes;
    }

    // Below the main window (at most 522 pixels down on the 1024x768 screen).
    void MoveBelowTheWindow(XWindow Box) const {
        ChildProcess move("xdotool", {"windowmove", "--sync", std::to_string(Box), "0", "560"},
                          {.Environment = {"DISPLAY=" + Display->Name()}});
        ASSERT_EQ(move.Wait(10s), 0);
    }

    // Another program's pixels give no event to wait on, so this looks again every 50 ms.
    Shown WaitUntilShown(const RunningConsole& Console, const Shown& Expected) const {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        Shown shown = ShownOn(Display->Screenshot(Console.Window()));
        while (shown != Expected && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            shown = ShownOn(Display->Screenshot(Console.Window()));
        }
        return shown;
    }

    static inline std::unique_ptr<PrivateDisplay> Display;
    ConsoleFolder Place{"box"};
};

} // namespace

TEST_P(DisplaysUnderABoxTest, GoOnShowingTheCredits) {
    auto console = std::make_unique<RunningConsole>(
        *Display,
        RunningConsole::Options{.MoreCommIniLines = {GetParam().JournalLine(Place.Path())}});
    const std::optional<XWindow> box =
        Display->WaitForWindow([&] { return BoxesOf(*console); }, 20s);
    ASSERT_TRUE(box) << "no message box";
    ASSERT_NO_FATAL_FAILURE(MoveBelowTheWindow(*box));
    // Three bills of type 1, worth 1 each, reported and stacked while the box is open.
    for (int bill = 0; bill < 3; ++bill)
        console->Device().Write({0x81, 0x40, 0x10});
    ASSERT_TRUE(console->Device().WaitUntilRead(10s));
    EXPECT_EQ(WaitUntilShown(*console, {"3", "3"}), (Shown{"3", "3"}));
    EXPECT_FALSE(BoxesOf(*console).empty()) << "the box is still open";
}

INSTANTIATE_TEST_SUITE_P(Boxes, DisplaysUnderABoxTest, testing::ValuesIn(Boxes),
                         [](const auto& Info) { return std::string(Info.param.Name); });
