#include "vcl/Classes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Wakes the window's thread where it sleeps in its event loop (ServeUntil), after another thread
// has changed what it waits for.
void WakeEventLoop() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
}

// A mark that one thread sets and another waits for, in the event loop or on its own.
class Mark {
public:
    ~Mark() { std::lock_guard lock(FMutex); } // a Set() on another thread has ended

    void Set() {
        std::lock_guard lock(FMutex);
        FSet = true;
        FChanged.notify_all();
        WakeEventLoop();
    }
    bool IsSet() const {
        std::lock_guard lock(FMutex);
        return FSet;
    }
    // Waits for the mark for a generous bound; whether it came.
    bool WaitUntilSet() {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, 5s, [this] { return FSet; });
    }

private:
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    bool FSet = false;
};

// The threads the process has now.
std::size_t ThreadCount() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

class ThreadTest : public testing::Test {
protected:
    // Made first and gone last: the ending mark and the exception hook that a case sets do not
    // outlive it.
    TApplicationStateGuard applicationState;

    // Serves the window's thread until Done holds or a generous bound runs out. It sleeps in the
    // event loop until an event comes: a hand-off, a Mark set, or the bound's timer.
    template <typename Predicate> bool ServeUntil(Predicate Done) {
        QElapsedTimer timer;
        timer.start();
        QTimer bound;
        bound.setSingleShot(true);
        bound.start(5000);
        while (!Done() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return Done();
    }

    // Waits until another thread has queued a call for the window's thread: the wake-up it writes
    // once the call is queued makes the application's hand-off notifier readable.
    bool WaitUntilAHandOffIsQueued() {
        // The hand-off notifier is known by being the only one under the application; with none or
        // several there is no telling which to watch, and the wait gives up.
        const QList<QSocketNotifier*> notifiers = app.findChildren<QSocketNotifier*>();
        if (notifiers.size() != 1)
            return false;
        // poll looks but reads nothing, so the wake-up is still there for whoever serves the call.
        // A timeout (0) and an error (-1) both count as not queued.
        pollfd wakeUp{static_cast<int>(notifiers.front()->socket()), POLLIN, 0};
        return poll(&wakeUp, 1, 5000) == 1;
    }

    // QCoreApplication keeps hold of argc and argv, so they are declared before it and outlive it.
    int argc = 1;
    char name[8] = "test";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
};

class Worker : public TThread {
public:
    explicit Worker(bool Suspended, std::function<void(Worker&)> Body)
        : TThread(Suspended), FBody(std::move(Body)) {}
    Mark Finished;

protected:
    void Execute() override {
        FBody(*this);
        Finished.Set();
    }

private:
    std::function<void(Worker&)> FBody;
};

} // namespace

TEST_F(ThreadTest, SynchronizeRunsOnTheWindowThreadAndWaitsForTheCall) {
    QThread* windowThread = QThread::currentThread();
    std::atomic<bool> ranOnWindowThread{false};
    std::atomic<bool> sawEffectAfterReturn{false};
    int shared = 0; // touched only on the window's thread until the call has returned
    Worker worker(false, [&](Worker&) {
        const bool done = TThread::Synchronize([&] {
            ranOnWindowThread = QThread::currentThread() == windowThread;
            shared = 42;
        });
        sawEffectAfterReturn = done && shared == 42;
    });
    ASSERT_TRUE(ServeUntil([&] { return worker.Finished.IsSet(); }));
    EXPECT_TRUE(ranOnWindowThread);
    EXPECT_TRUE(sawEffectAfterReturn);
}

TEST_F(ThreadTest, QueuedCallsRunOnTheWindowThreadInOrderWithoutTheCallerWaiting) {
    QThread* windowThread = QThread::currentThread();
    std::vector<int> ran; // the window's thread only
    std::atomic<bool> allOnWindowThread{true};
    Worker worker(true, [&](Worker&) {
        for (int call = 1; call <= 3; ++call)
            TThread::Queue([&, call] {
                allOnWindowThread = allOnWindowThread && QThread::currentThread() == windowThread;
                ran.push_back(call);
            });
    });
    worker.Start();
    // The worker finishes without the window's thread having served anything.
    ASSERT_TRUE(worker.Finished.WaitUntilSet());
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(ServeUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(allOnWindowThread);
}

// Two calls queued before the window's thread wakes come in one wake-up. The first runs a loop of
// its own (as a message box does) until the second has run: the second must run inside it, or a
// thread that waits for it (the receiver, with the acceptor's bytes) waits for the box.
TEST_F(ThreadTest, ACallQueuedBehindOneThatOpensALoopRunsInThatLoop) {
    bool secondRan = false; // the window's thread only
    bool secondRanInsideTheFirst = false;
    Worker worker(true, [&](Worker&) {
        TThread::Queue([&] { secondRanInsideTheFirst = ServeUntil([&] { return secondRan; }); });
        TThread::Queue([&] { secondRan = true; });
    });
    worker.Start();
    ASSERT_TRUE(worker.Finished.WaitUntilSet());
    ASSERT_TRUE(ServeUntil([&] { return secondRan; }));
    EXPECT_TRUE(secondRanInsideTheFirst);
}

TEST_F(ThreadTest, ACreatedThreadStartsOnlyOnceTheEventLoopRuns) {
    std::atomic<bool> ran{false};
    const std::size_t threadsBefore = ThreadCount();
    Worker worker(false, [&](Worker&) { ran = true; });
    EXPECT_EQ(ThreadCount(), threadsBefore) << "a thread was made before the event loop ran";
    EXPECT_FALSE(ran);
    ASSERT_TRUE(ServeUntil([&] { return worker.Finished.IsSet(); }));
}

TEST_F(ThreadTest, SynchronizeOnTheWindowThreadRunsAtOnce) {
    bool ran = false;
    // No event is served in this test, so a call that was posted instead of run directly would
    // leave the thread waiting for itself.
    EXPECT_TRUE(TThread::Synchronize([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST_F(ThreadTest, AnExceptionInASynchronizedCallIsShownAndTheCallerGoesOn) {
    std::string shown;
    SetHandlerExceptionHook([&](const std::exception& E) { shown = E.what(); });
    std::atomic<bool> returned{false};
    Worker worker(false, [&](Worker&) {
        TThread::Synchronize([] { throw EConvertError("'x' is not a valid integer value"); });
        returned = true;
    });
    ASSERT_TRUE(ServeUntil([&] { return worker.Finished.IsSet(); }));
    EXPECT_TRUE(returned);
    EXPECT_EQ(shown, "'x' is not a valid integer value");
}

TEST_F(ThreadTest, TheEndOfTheApplicationReleasesAWaitingHandOff) {
    std::atomic<bool> result{true};
    bool ran = false;
    Worker worker(true, [&](Worker&) { result = TThread::Synchronize([&] { ran = true; }); });
    worker.Start();
    // The hand-off is posted but the window's thread does not serve it; the application ends.
    ASSERT_TRUE(WaitUntilAHandOffIsQueued());
    SetApplicationEnding();
    ASSERT_TRUE(worker.Finished.WaitUntilSet());
    EXPECT_FALSE(result);
    QCoreApplication::processEvents(); // the posted call finds the application ending
    EXPECT_FALSE(ran);
    EXPECT_FALSE(TThread::Synchronize([&] { ran = true; })) << "no hand-off once ending";
}

TEST_F(ThreadTest, AFreeOnTerminateThreadDeletesItself) {
    static std::atomic<bool> destroyed{false};
    struct SelfFreeing : TThread {
        SelfFreeing() : TThread(false) {}
        ~SelfFreeing() override {
            destroyed = true;
            WakeEventLoop();
        }
        void Execute() override { SetFreeOnTerminate(true); }
    };
    new SelfFreeing;
    EXPECT_TRUE(ServeUntil([] { return destroyed.load(); }));
}

namespace {

// A worker's body that hands the numbers 1 to Count over to the window's thread, one call each,
// which appends them to Served (so Served is touched on the window's thread only).
std::function<void(Worker&)> HandOverNumbers(int Count, std::vector<int>& Served) {
    // Synchronize returns after its call has run, so at most one number is under way at a time and
    // they arrive in ascending order. Served is held by reference and must outlive the worker's
    // run.
    return [Count, &Served](Worker&) {
        for (int number = 1; number <= Count; ++number)
            TThread::Synchronize([number, &Served] { Served.push_back(number); });
    };
}

} // namespace

TEST_F(ThreadTest, ServingRunsHandedOverCallsInTheirOrderOutsideTheEventLoopUntilDone) {
    std::vector<int> served;
    Worker worker(true, HandOverNumbers(5, served));
    bool eventDelivered = false;
    QTimer::singleShot(0, &app, [&] { eventDelivered = true; });
    worker.Start();
    EXPECT_TRUE(TThread::ServeHandOffsUntil([&] { return served.size() == 3; }, 5s));
    EXPECT_EQ(served, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(eventDelivered) << "only hand-offs are served, no other event";
    ASSERT_TRUE(ServeUntil([&] { return worker.Finished.IsSet(); }));
    EXPECT_EQ(served, (std::vector<int>{1, 2, 3, 4, 5}))
        << "the event loop runs the rest, once each, and none of those served before again";
}

TEST_F(ThreadTest, WithNothingHandedOverServingGivesUpOnceTheBoundHasPassed) {
    int asked = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(TThread::ServeHandOffsUntil(
        [&] {
            ++asked;
            return false;
        },
        100ms));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 100ms);
    EXPECT_LT(waited, 5s);
    EXPECT_EQ(asked, 1) << "asked before the first wait, and again only after a hand-off";
}

TEST_F(ThreadTest, TheEndOfTheApplicationReleasesServing) {
    Mark asked;
    std::thread ender([&] {
        asked.WaitUntilSet();
        SetApplicationEnding();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(TThread::ServeHandOffsUntil(
        [&] {
            asked.Set();
            return false;
        },
        60s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    ender.join();
}

TEST_F(ThreadTest, ServingOffTheWindowThreadReturnsFalseAtOnce) {
    std::atomic<bool> asked{false};
    bool result = true;
    std::thread([&] {
        result = TThread::ServeHandOffsUntil(
            [&] {
                // Done would answer true, so the false result cannot have come from it.
                asked = true;
                return true;
            },
            60s);
    }).join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(asked);
}

namespace {

class ServeQueuedTest : public ThreadTest,
                        public testing::WithParamInterface<std::chrono::milliseconds> {};

} // namespace

// A call queued before serving begins is found without waiting for another to be queued, and even
// with no time to wait at all.
TEST_P(ServeQueuedTest, ServingRunsACallQueuedBeforeIt) {
    std::vector<int> served;
    Worker worker(true, HandOverNumbers(1, served));
    worker.Start();
    ASSERT_TRUE(WaitUntilAHandOffIsQueued());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(TThread::ServeHandOffsUntil([&] { return !served.empty(); }, GetParam()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    ASSERT_TRUE(ServeUntil([&] { return worker.Finished.IsSet(); }));
    EXPECT_EQ(served, std::vector<int>{1});
}

// With 0 ms the call must be found without waiting; with 60 s the test's limit of 30 s shows that
// serving did not wait out its bound.
INSTANTIATE_TEST_SUITE_P(Bounds, ServeQueuedTest, testing::Values(0ms, 60s), [](const auto& Info) {
    return Info.param == 0ms ? "NoTimeToWait" : "AMinuteToWait";
});

namespace {

struct ServeAtOnceRow {
    const char* Name;
    bool Ending;
    bool Answer;
};

void PrintTo(const ServeAtOnceRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class ServeAtOnceTest : public ThreadTest, public testing::WithParamInterface<ServeAtOnceRow> {};

} // namespace

// Done already, or the application ending: it answers with Done() at once, asking it only once.
TEST_P(ServeAtOnceTest, ServingReturnsDoneAtOnce) {
    if (GetParam().Ending)
        SetApplicationEnding();
    int asked = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TThread::ServeHandOffsUntil(
                  [&] {
                      ++asked;
                      return GetParam().Answer;
                  },
                  60s),
              GetParam().Answer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_EQ(asked, 1);
}

// Neither ending nor done has no row: it would wait out the 60 s, and a test above covers it with
// 100 ms.
INSTANTIATE_TEST_SUITE_P(Cases, ServeAtOnceTest,
                         testing::Values(ServeAtOnceRow{"AlreadyDone", false, true},
                                         ServeAtOnceRow{"EndingAndDone", true, true},
                                         ServeAtOnceRow{"EndingAndNotDone", true, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });
