// The timer component: it fires on the window's thread while it is enabled, stops and starts
// again as its properties change, shows what its handler throws, and goes with its owner.
#include "GuiTest.h"

#include "vcl/Classes.h"
#include "vcl/ExtCtrls.h"

#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr unsigned Tick = 10;
constexpr int Generous = 5000;

class TimerTest : public GuiTest {
protected:
    void SetUp() override { Timer->SetInterval(Tick); }

    void Count() {
        Timer->SetOnTimer([this](TObject* Sender) {
            ++Fired;
            SenderWasTimer = SenderWasTimer && Sender == Timer;
            OnWindowThread = OnWindowThread &&
                             QThread::currentThread() == QCoreApplication::instance()->thread();
        });
    }

    bool FiresAgain() {
        const int before = Fired;
        return QTest::qWaitFor([&] { return Fired > before; }, Generous);
    }

    // Runs the event loop until a reference timer of the same interval has fired Ticks times;
    // returns how often the timer under test fired meanwhile.
    int FiredDuring(int Ticks) {
        QTimer reference;
        reference.setTimerType(Qt::PreciseTimer);
        int ticks = 0;
        QObject::connect(&reference, &QTimer::timeout, [&] { ++ticks; });
        reference.start(static_cast<int>(Tick));
        const int before = Fired;
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= Ticks; }, Generous));
        return Fired - before;
    }

    // Made first and gone last: the exception hook that a case installs does not outlive it.
    TApplicationStateGuard applicationState;
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);
    TTimer* Timer = new TTimer(Owner.get());
    int Fired = 0;
    bool SenderWasTimer = true;
    bool OnWindowThread = true;
};

} // namespace

TEST_F(TimerTest, FiresRepeatedlyOnTheWindowThreadWithItselfAsSender) {
    const TTimer fresh(nullptr);
    EXPECT_TRUE(fresh.Enabled());
    EXPECT_EQ(fresh.Interval(), 1000u);
    Count();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Fired >= 3; }, Generous));
    EXPECT_TRUE(SenderWasTimer);
    EXPECT_TRUE(OnWindowThread);
}

namespace {

// A change that stops a running timer, and the one that starts it again.
struct StopAndStartRow {
    const char* Name;
    std::function<void(TTimer&)> Stop;
    std::function<void(TTimer&)> Start;
};

void PrintTo(const StopAndStartRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class TimerStopAndStartTest : public TimerTest,
                              public testing::WithParamInterface<StopAndStartRow> {};

} // namespace

TEST_P(TimerStopAndStartTest, StopsAndStartsAgain) {
    Count();
    ASSERT_TRUE(FiresAgain());
    GetParam().Stop(*Timer);
    EXPECT_EQ(FiredDuring(5), 0) << "stopped";
    GetParam().Start(*Timer);
    EXPECT_TRUE(FiresAgain()) << "started again";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TimerStopAndStartTest,
    testing::Values(
        StopAndStartRow{"Enabling", [](TTimer& T) { T.SetEnabled(false); },
                        [](TTimer& T) { T.SetEnabled(true); }},
        // A running count restarts with the new interval: an hour is not over during the test.
        StopAndStartRow{"ANewInterval", [](TTimer& T) { T.SetInterval(3600 * 1000); },
                        [](TTimer& T) { T.SetInterval(Tick); }},
        StopAndStartRow{"AZeroInterval", [](TTimer& T) { T.SetInterval(0); },
                        [](TTimer& T) { T.SetInterval(Tick); }},
        StopAndStartRow{"DisabledInItsHandler",
                        [](TTimer& T) {
                            T.SetOnTimer([Count = T.OnTimer()](TObject* Sender) {
                                Count(Sender);
                                static_cast<TTimer*>(Sender)->SetEnabled(false);
                            });
                            ASSERT_TRUE(QTest::qWaitFor([&] { return !T.Enabled(); }, Generous));
                        },
                        [](TTimer& T) { T.SetEnabled(true); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TimerTest, AnExceptionLeavingTheHandlerIsShownAndTheTimerGoesOn) {
    std::vector<std::string> shown;
    SetHandlerExceptionHook([&](const std::exception& E) { shown.push_back(E.what()); });
    Timer->SetOnTimer([](TObject*) { throw EConvertError("'x' is not a valid integer value"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 2; }, Generous));
    EXPECT_EQ(shown.front(), "'x' is not a valid integer value");
}

TEST_F(TimerTest, GoesWithItsOwnerAndDoesNotFireAfterwards) {
    bool freed = false;
    struct Watch : TComponent {
        Watch(TComponent* AOwner, bool& Freed) : TComponent(AOwner), FFreed(Freed) {}
        ~Watch() override { FFreed = true; }
        bool& FFreed;
    };
    new Watch(Timer, freed); // owned by the timer, so freed when the timer is
    Count();
    ASSERT_TRUE(FiresAgain());
    Owner.reset();
    EXPECT_TRUE(freed);
    EXPECT_EQ(FiredDuring(5), 0);
}
