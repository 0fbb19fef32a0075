// The real simulator stopped and started again on the same link: the handle that the console
// opened on the link talks to the new instance.
#include "CommTestSupport.h"
#include "SimProcess.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

class SimulatorReconnectTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }

    // Starts the simulator in the folder and waits until it has made its link.
    void StartSimulator() {
        sim.emplace(folder.path(), std::vector<std::string>{});
        ASSERT_NE(sim->outputLine(), "") << sim->log();
    }

    void StopSimulator() {
        sim->command("quit");
        ASSERT_EQ(sim->exitCode(), 0) << sim->log();
    }

    // A simulator that starts reports its power-up with 0x80 and waits for the console's 0x02.
    void AnswerPowerUp() {
        const Outcome read = ReadWhenBack(handle, 1);
        ASSERT_EQ(read.bytes, std::vector<std::uint8_t>{0x80}) << std::strerror(read.error);
        ASSERT_TRUE(WriteWhenBack(handle, 0x02)) << std::strerror(errno);
        EXPECT_TRUE(sim->waitForLog("ba-sim: received 0x02\n")) << sim->log();
    }

    TempFolder folder;
    const std::string link = folder.path() + "/ba-sim.tty";
    std::optional<SimProcess> sim;
    HANDLE handle = INVALID_HANDLE_VALUE;
};

TEST_F(SimulatorReconnectTest, TheHandleOnTheLinkTalksToTheSimulatorStartedAgain) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    handle = OpenPort(link);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << std::strerror(errno);
    COMMTIMEOUTS timeouts{50, 0, 1000, 0, 1000};
    ASSERT_TRUE(SetCommTimeouts(handle, &timeouts));
    ASSERT_NO_FATAL_FAILURE(AnswerPowerUp());

    // The first instance has sent 0x8F meanwhile; it goes with the old device. The new one
    // reports its power-up before the handle has opened it again, so that report is not read:
    // the handle's answer moves the new instance on to its second report.
    ASSERT_NO_FATAL_FAILURE(StopSimulator());
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_TRUE(sim->waitForLog("ba-sim: sent 0x80\n")) << sim->log();
    ASSERT_TRUE(WriteWhenBack(handle, 0x02)) << std::strerror(errno);
    ASSERT_TRUE(sim->waitForLog("ba-sim: sent 0x8F\n")) << sim->log();
    EXPECT_EQ(ReadOutcome(handle, 1).bytes, std::vector<std::uint8_t>{0x8F}) << sim->log();
}

} // namespace
