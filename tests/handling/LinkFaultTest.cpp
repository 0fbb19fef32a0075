// The console on a line that misbehaves: a device that stops taking bytes, a trickle that never
// pauses, a device that hangs up and is plugged in again. The window answers within its usual
// bounds and its link indicator tells the truth.
#include "ConsoleRig.h"

#include "TransactionState.h"

#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

class LinkFaultTest : public ConsoleRig {};

class HeldOffDeviceTest : public LinkFaultTest {
protected:
    HeldOffDeviceTest() { Settings = "9600,n,8,1,x"; }
};

} // namespace

TEST_F(HeldOffDeviceTest, ASendThatCannotGoOutIsLoggedAndShowsTheLinkLost) {
    const auto start = Clock::now();
    Device({0x13, 0x80}); // XOFF, then a power-up report whose answer cannot go out
    Click(Form1->Button1);
    EXPECT_LT(Clock::now() - start, 3s) << "the window waited for the device";
    EXPECT_EQ(Log(), (Lines{"Receive [0x80]", "Send      [0x02]", "Send      [0x30]"}));
    EXPECT_TRUE(ShowsLink(false));
    EXPECT_TRUE(Wire().empty());
}

TEST_F(LinkFaultTest, APowerUpReportInsideASteadyTrickleIsAnsweredAtOnce) {
    // Bytes 20 ms apart (the device's own pacing) never leave the 50 ms gap that ends a read.
    std::promise<Clock::time_point> reportSent;
    std::thread device([&] {
        for (int i = 0; i < 100; ++i) {
            if (i == 20) {
                reportSent.set_value(Clock::now());
                Acceptor.Write({0x80});
            } else {
                Acceptor.Write({0x2F});
            }
            std::this_thread::sleep_for(20ms);
        }
    });
    Clock::duration latency{};
    std::atomic<bool> answered = false;
    std::thread answer([&] {
        const Clock::time_point sentAt = reportSent.get_future().get();
        if (Acceptor.ReadExactly(1, 10s) == Bytes{0x02})
            latency = Clock::now() - sentAt;
        answered = true;
    });
    ServeUntil([&] { return answered.load(); }, 20s);
    answer.join();
    device.join();
    ASSERT_NE(latency, Clock::duration{}) << "the report was not answered";
    EXPECT_LT(latency, 500ms) << "the trickle held the answer back";
}

class ReplugTest : public LinkFaultTest {
protected:
    ReplugTest() {
        PortPath = (std::filesystem::temp_directory_path() /
                    ("ba-replug-" + std::to_string(getpid()) + ".tty"))
                       .string();
        PointLinkAt(Acceptor.SlavePath());
    }
    ~ReplugTest() override { std::filesystem::remove(PortPath); }

    // Moves the link to another device at once, as a simulator started again does.
    void PointLinkAt(const std::string& Device) {
        std::filesystem::create_symlink(Device, PortPath + ".new");
        std::filesystem::rename(PortPath + ".new", PortPath);
    }
};

TEST_F(ReplugTest, AHungUpDeviceShowsNoLinkUntilTheNextDeviceSpeaks) {
    Device({0x80, 0x2F, 0x81});
    ASSERT_TRUE(ShowsLink(true));
    Acceptor.HangUp();
    const auto lost = Clock::now();
    ASSERT_TRUE(ServeUntil([] { return ShowsLink(false); }, 5s));
    EXPECT_LT(Clock::now() - lost, 1s);
    EXPECT_EQ(Log().back(), "Receive [0x81]") << "the report that lost its device decides nothing";
    EXPECT_EQ(Talk().EscrowActive, 0);

    // What the new device sends before the console has found it is not read: it repeats its
    // report every 100 ms (its own pacing) until the console shows the link.
    PtyFixture replugged;
    PointLinkAt(replugged.SlavePath());
    bool linked = false;
    for (int report = 0; report < 50 && !linked; ++report) {
        replugged.Write({0x80});
        linked = ServeUntil([] { return ShowsLink(true); }, 100ms);
    }
    ASSERT_TRUE(linked) << "the new device was not found";
    EXPECT_EQ(replugged.ReadExactly(1, 10s), Bytes{0x02}) << "the new device was not answered";
}
