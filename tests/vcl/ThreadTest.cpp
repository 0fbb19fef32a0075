#include "vcl/Classes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class ThreadTest : public testing::Test {
protected:
    // Made first and gone last: the ending mark and the exception hook that a case sets do not
    // outlive it.
    TApplicationStateGuard applicationState;

    // Serves the window's thread until Done holds or a generous bound runs out.
    template <typename Predicate> bool ServeUntil(Predicate Done) {
        QElapsedTimer timer;
        timer.start();
        while (!Done() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return Done();
    }

    int argc = 1;
    char name[8] = "test";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
};

class Worker : public TThread {
public:
    explicit Worker(bool Suspended, std::function<void(Worker&)> Body)
        : TThread(Suspended), FBody(std::move(Body)) {}
    std::atomic<bool> Finished{false};

protected:
    void Execute() override {
        FBody(*this);
        Finished = true;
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
    ASSERT_TRUE(ServeUntil([&] { return worker.Finished.load(); }));
    EXPECT_TRUE(ranOnWindowThread);
    EXPECT_TRUE(sawEffectAfterReturn);
}

TEST_F(ThreadTest, ACreatedThreadStartsOnlyOnceTheEventLoopRuns) {
    std::atomic<bool> ran{false};
    Worker worker(false, [&](Worker&) { ran = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(ran);
    ASSERT_TRUE(ServeUntil([&] { return worker.Finished.load(); }));
}

TEST_F(ThreadTest, SynchronizeOnTheWindowThreadRunsAtOnce) {
    bool ran = false;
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
    ASSERT_TRUE(ServeUntil([&] { return worker.Finished.load(); }));
    EXPECT_TRUE(returned);
    EXPECT_EQ(shown, "'x' is not a valid integer value");
}

TEST_F(ThreadTest, TheEndOfTheApplicationReleasesAWaitingHandOff) {
    std::atomic<bool> waiting{false};
    std::atomic<bool> result{true};
    bool ran = false;
    Worker worker(true, [&](Worker&) {
        waiting = true;
        result = TThread::Synchronize([&] { ran = true; });
    });
    worker.Start();
    // The hand-off is posted but the window's thread does not serve it; the application ends.
    while (!waiting)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetApplicationEnding();
    QElapsedTimer timer;
    timer.start();
    while (!worker.Finished && timer.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(worker.Finished);
    EXPECT_FALSE(result);
    QCoreApplication::processEvents(); // the posted call finds the application ending
    EXPECT_FALSE(ran);
    EXPECT_FALSE(TThread::Synchronize([&] { ran = true; })) << "no hand-off once ending";
}

TEST_F(ThreadTest, AFreeOnTerminateThreadDeletesItself) {
    static std::atomic<bool> destroyed{false};
    struct SelfFreeing : TThread {
        SelfFreeing() : TThread(false) {}
        ~SelfFreeing() override { destroyed = true; }
        void Execute() override { SetFreeOnTerminate(true); }
    };
    new SelfFreeing;
    EXPECT_TRUE(ServeUntil([] { return destroyed.load(); }));
}
