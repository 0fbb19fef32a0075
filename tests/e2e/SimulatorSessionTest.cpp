// ba-console against ba-sim, the simulated acceptor, as in a demonstration: the operator sets the
// console up and resets the acceptor, bills go in one after another, and the credit total shows
// what the taken bills are worth.
//
// ba-sim takes its commands on standard input here, each one once its log shows the previous one
// done: it refuses a bill while it is still busy with the last, and the console's start takes as
// long as the machine needs. Every power-up report that reaches the console gets exactly one 0x02,
// so counting the answers in the log tells when no reply is left on its way.
#include "ConsoleProgram.h"
#include "ConsoleWindow.h"
#include "SimProcess.h"

#include <numeric>
#include <vector>

namespace {

class SimulatorSessionTest : public ConsoleProgram {
protected:
    // The power-up that ba-sim starts with, unanswered while no console is there.
    void StartAcceptor() {
        Acceptor = std::make_unique<SimProcess>(Folder.string(),
                                                std::vector<std::string>{"--link", LinkName});
        ASSERT_NE(Acceptor->outputLine().find("device at"), std::string::npos);
        ASSERT_TRUE(Acceptor->waitForLog("power-up done"));
    }

    // The reports that ba-sim sent before the console opened the port were sent to no one: the
    // console drops them unanswered. It has the port open once its window shows.
    void StartConsole() {
        WriteCommIni((Folder / LinkName).string());
        WriteBillValues();
        Start();
        const std::optional<XWindow> window = MainWindow();
        ASSERT_TRUE(window) << "no main window";
        Window.emplace(*Display, *window);
    }

    // Bill types 1 and 2 are enabled at start; the operator enables Types too, takes bills
    // without holding them and resets the acceptor, which powers up again.
    void SetUpConsole(const std::vector<int>& Types) {
        Window->Click(Places::NoEscrow);
        for (const int type : Types)
            Window->Click(Places::Switch(type));
        Window->Click(Places::Reset);
        ASSERT_TRUE(Acceptor->waitForLog("ba-sim: reset"));
        for (int report = 0; report < 2; ++report)
            ASSERT_TRUE(Acceptor->waitForLog("received 0x02"));
    }

    void InsertBill(int Type, const std::string& Outcome) {
        const std::string bill = "bill " + std::to_string(Type);
        Acceptor->command(bill);
        ASSERT_TRUE(Acceptor->waitForLog(bill + " " + Outcome)) << bill;
    }

    void TearDown() override {
        Program.reset();
        Acceptor.reset();
        ConsoleProgram::TearDown();
    }

    static inline const std::string LinkName = "ba-sim.tty";
    std::unique_ptr<SimProcess> Acceptor;
    std::optional<ConsoleWindow> Window;
};

TEST_F(SimulatorSessionTest, TheCreditTotalIsWhatTheTakenBillsAreWorth) {
    ASSERT_NO_FATAL_FAILURE(StartAcceptor());
    ASSERT_NO_FATAL_FAILURE(StartConsole());
    ASSERT_NO_FATAL_FAILURE(SetUpConsole({3, 5}));

    const std::vector<int> taken = {1, 3, 5, 2, 3};
    for (const int type : taken)
        ASSERT_NO_FATAL_FAILURE(InsertBill(type, "stacked"));
    ASSERT_NO_FATAL_FAILURE(InsertBill(4, "returned")); // not enabled: the console rejects it

    const int total = std::accumulate(taken.begin(), taken.end(), 0,
                                      [](int Sum, int Type) { return Sum + BillValues[Type - 1]; });
    const Displays expected{std::to_string(taken.size()), "0", std::to_string(total)};
    EXPECT_EQ(Window->WaitUntilShown(expected), expected);
    Window->Save(BA_SESSION_PICTURE);

    EXPECT_EQ(CloseWindow(Window->Id()), 0);
    Acceptor->closeInput();
    EXPECT_EQ(Acceptor->exitCode(), 0) << "ba-sim ends at the end of its input";
}

} // namespace
