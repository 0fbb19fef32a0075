// TTimer over Windows' timers: it fires on the window's thread while it is enabled, and an
// exception that leaves its handler is shown the platform's way.
#include "MessagePump.h"
#include "WinApi.h"
#include "vcl/ExtCtrls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TimerTest : public testing::Test {
protected:
    TimerTest() { UseApplication(); }

    TApplicationStateGuard applicationState;
    TTimer timer{nullptr};
};

TEST_F(TimerTest, FiresOnTheWindowThreadUntilDisabled) {
    const DWORD windowThread = GetCurrentThreadId();
    std::vector<DWORD> firedOn;
    timer.SetInterval(10);
    timer.SetOnTimer([&](TObject* Sender) {
        EXPECT_EQ(Sender, &timer);
        firedOn.push_back(GetCurrentThreadId());
        if (firedOn.size() == 3)
            timer.SetEnabled(false);
    });
    ASSERT_TRUE(PumpUntil([&] { return firedOn.size() == 3; }));
    EXPECT_EQ(firedOn, std::vector<DWORD>(3, windowThread));
}

TEST_F(TimerTest, AnExceptionInTheHandlerIsShownAndTheTimerGoesOn) {
    std::vector<String> shown;
    SetHandlerExceptionHook([&](const std::exception& E) { shown.push_back(E.what()); });
    timer.SetInterval(10);
    timer.SetOnTimer([](TObject*) { throw Exception("No reply"); });
    ASSERT_TRUE(PumpUntil([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown, (std::vector<String>{"No reply", "No reply"}));
}

} // namespace
