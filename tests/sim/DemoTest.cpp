/*
 * Drives a Demo and a Device together on a made-up clock, with Line recording the bytes that the
 * device sends. A test asks the demo for its next deadline and advances it to that time, upon
 * which it may put a bill into the device; no real time passes.
 */
#include "Demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Line : DeviceOutput {
    void send(std::uint8_t code) override { sent.push_back(code); }
    void note(const std::string&) override {}
    std::vector<std::uint8_t> sent;
};

constexpr auto Interval = std::chrono::seconds(4);

// The type bytes of the bills that a demo with this seed puts in, each one accepted at once.
std::vector<std::uint8_t> typeBytes(std::uint32_t seed, int bills) {
    Line line;
    Device device({}, line);
    Clock::time_point now{};
    Demo demo(Interval, seed, now);
    std::vector<std::uint8_t> types;
    for (int bill = 0; bill < bills; ++bill) {
        now = demo.nextDeadline();
        demo.advance(device, now);
        // A bill goes out as 0x81 and then its type byte, so the last byte sent is the type.
        types.push_back(line.sent.back());
        // Accepting the bill frees the escrow; otherwise the next advance would put in nothing.
        device.receive(0x02, now);
    }
    return types;
}

TEST(SimDemo, PutsInSeededRandomBillsOfEveryType) {
    const auto types = typeBytes(7, 200);
    EXPECT_EQ(typeBytes(7, 200), types);
    EXPECT_NE(typeBytes(8, 200), types);
    for (std::uint8_t type = 0x40; type <= 0x4F; ++type)
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << int(type);
    for (const std::uint8_t type : types)
        EXPECT_TRUE(type >= 0x40 && type <= 0x4F) << int(type);
}

TEST(SimDemo, WaitsForItsTimeAndForADeviceThatTakesBills) {
    Line line;
    Device device({}, line);
    const Clock::time_point start{};
    Demo demo(Interval, 1, start);
    EXPECT_EQ(demo.nextDeadline(), start + Interval);
    demo.advance(device, start + Interval - Millis(1));
    EXPECT_TRUE(line.sent.empty());

    device.receive(0x3E, start);
    // The device is disabled, so this turn is skipped, yet the deadline still moves on by one
    // interval, to 8 s after the start.
    demo.advance(device, start + Interval);
    EXPECT_TRUE(line.sent.empty());
    EXPECT_EQ(demo.nextDeadline(), start + 2 * Interval);

    device.receive(0x5E, start);
    demo.advance(device, start + 2 * Interval);
    ASSERT_EQ(line.sent.size(), 2u);
    EXPECT_EQ(line.sent.front(), 0x81);
    // The first bill has waited 4 s, less than the default 30 s, so it is still in escrow.
    demo.advance(device, start + 3 * Interval);
    EXPECT_EQ(line.sent.size(), 2u) << "a second bill while the first is in escrow";
}

} // namespace
