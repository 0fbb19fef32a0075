// The receiver over a device that is unplugged and plugged in again at the same path: it goes on
// with the new device by itself, and what the console sends reaches the new device.
#include "LinkTest.h"
#include "PortOps.h"
#include "Unit2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool SendOne(BYTE Code) {
    return SendBytes(&Code, 1);
}

std::string MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "link-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// The port is opened on a symbolic link to the device, as the console opens the simulator's.
class ReceiverReconnectTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        PointLinkAt(device.SlavePath());
        ASSERT_EQ(OpenPort(PortHandle, link.c_str(), "115200,n,8,1"), 1);
        StartReceiver();
    }

    void TearDown() override {
        StopReceiver();
        fs::remove_all(folder);
    }

    // A new link renamed over the old one, as a simulator started again re-creates its link.
    void PointLinkAt(const std::string& target) {
        fs::create_symlink(target, link + ".new");
        fs::rename(link + ".new", link);
    }

    const std::string folder = MakeFolder();
    const std::string link = folder + "/device";
};

} // namespace

TEST_F(ReceiverReconnectTest, TheReceiverGoesOnWithADevicePluggedInAgainAtItsPath) {
    device.Write({0x80});
    ASSERT_TRUE(ServeUntil([] { return ReceivedBatches.size() == 1; }));
    device.HangUp();
    EXPECT_TRUE(ServeUntil([] { return LinkLosses == 1; }, 2s)) << "the loss is reported";
    EXPECT_FALSE(SendOne(0x30)) << "a write to the unplugged device fails";

    PtyFixture replugged;
    // What the new device sent before the port reached it is no part of this conversation.
    replugged.Write({0x80});
    PointLinkAt(replugged.SlavePath());
    ASSERT_TRUE(ServeUntil([] { return SendOne(0x02); })) << "the new device is reached";
    replugged.Write({0x8F});
    ASSERT_TRUE(ServeUntil([] { return ReceivedBatches.size() == 2; }));
    EXPECT_EQ(ReceivedBatches, (std::vector<Bytes>{{0x80}, {0x8F}}));
    EXPECT_EQ(LinkLosses, 1);
    EXPECT_EQ(replugged.ReadExactly(1, 2s), Bytes{0x02});
    EXPECT_TRUE(SendOne(0x02));
    EXPECT_EQ(replugged.ReadExactly(1, 2s), Bytes{0x02});
}
