// Calls that other threads hand to the window's thread: Synchronize, Queue, ServeHandOffsUntil,
// the application's end, and what becomes of an exception, on Windows' message queue.
#include "MessagePump.h"
#include "WinApi.h"
#include "vcl/Classes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <ostream>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Set by the fixture's constructor before a case starts a thread and left alone while the case
// runs, so workers read it without a lock.
DWORD windowThread = 0;

// A thread's last word to the window's thread, whose pump then looks again at what it waits for.
void WakeTheWindowThread() {
    // WM_NULL asks for nothing; its arrival alone ends the pump's sleep. Without it, a condition
    // met on another thread could go unnoticed until some other message came or the bound passed.
    PostThreadMessageW(windowThread, WM_NULL, 0, 0);
}

// Created suspended, so a case must call Start before it waits.
class Worker : public TThread {
public:
    explicit Worker(std::function<void()> Body) : TThread(true), FBody(std::move(Body)) {}
    std::atomic<bool> Finished{false};

    // Pumps instead of blocking, since a Synchronize in the body returns only once this thread has
    // served it. False after the pump's default five seconds.
    bool WaitUntilFinished() {
        return PumpUntil([this] { return Finished.load(); });
    }

protected:
    void Execute() override {
        FBody();
        // Set before the wake-up: the other way round, the pump could look too early, find false
        // and go back to sleep.
        Finished = true;
        WakeTheWindowThread();
    }

private:
    std::function<void()> FBody;
};

struct THandOffRig {
    DWORD WindowThread = GetCurrentThreadId();
    std::mutex Lock;
    std::vector<String> Served; // under Lock: the calls in the order they ran

    void Serve(const String& Name) {
        std::lock_guard<std::mutex> guard(Lock);
        // The suffix lets one comparison check order and thread together: "freed" served on a
        // worker is kept as "freed off the thread".
        Served.push_back(Name + (GetCurrentThreadId() == WindowThread ? "" : " off the thread"));
    }
    // Gives a copy, so the caller can compare it while other threads go on adding.
    std::vector<String> ServedSoFar() {
        std::lock_guard<std::mutex> guard(Lock);
        return Served;
    }
};

struct THandOffCase {
    const char* Name;
    void (*Run)(THandOffRig& Rig);
};

void PrintTo(const THandOffCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

void SynchronizeRunsOnTheWindowThreadAndWaits(THandOffRig& Rig) {
    std::atomic<bool> seenAfterReturn{false};
    int shared = 0; // the window thread's until the call has returned
    Worker worker([&] {
        EXPECT_TRUE(TThread::Synchronize([&] {
            Rig.Serve("synchronized");
            shared = 42;
        }));
        // A plain int may be read here only because Synchronize returns after the call has run; an
        // earlier return could show 0 instead of 42.
        seenAfterReturn = shared == 42;
    });
    worker.Start();
    ASSERT_TRUE(worker.WaitUntilFinished());
    EXPECT_TRUE(seenAfterReturn);
    EXPECT_EQ(Rig.ServedSoFar(), std::vector<String>{"synchronized"});
}

// Queue returns at once: the window thread delivers nothing until the worker has said so.
void QueueKeepsItsOrderWithSynchronize(THandOffRig& Rig) {
    std::atomic<bool> queuedBeforeRunning{false};
    const HANDLE queued = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Worker worker([&] {
        TThread::Queue([&] { Rig.Serve("first queued"); });
        // The window's thread is blocked on the event at this point, so an entry here would mean
        // that Queue ran the call on the worker itself.
        queuedBeforeRunning = Rig.ServedSoFar().empty();
        SetEvent(queued);
        TThread::Synchronize([&] { Rig.Serve("synchronized"); });
        TThread::Queue([&] { Rig.Serve("last queued"); });
    });
    worker.Start();
    // Blocks without pumping. If Queue needed this thread, the event would stay unset and the wait
    // would end in a timeout.
    const DWORD waited = WaitForSingleObject(queued, 5000);
    CloseHandle(queued);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "Queue waited for the window thread";
    ASSERT_TRUE(worker.WaitUntilFinished());
    // The worker may finish before its last queued call has run, so the pump goes on until all
    // three are there.
    ASSERT_TRUE(PumpUntil([&] { return Rig.ServedSoFar().size() == 3; }));
    EXPECT_TRUE(queuedBeforeRunning);
    EXPECT_EQ(Rig.ServedSoFar(),
              (std::vector<String>{"first queued", "synchronized", "last queued"}));
}

void ServingRunsHandedOverCallsUntilDone(THandOffRig& Rig) {
    Worker worker([&] {
        TThread::Queue([&] { Rig.Serve("queued"); });
        TThread::Synchronize([&] { Rig.Serve("synchronized"); });
    });
    worker.Start();
    EXPECT_TRUE(TThread::ServeHandOffsUntil([&] { return Rig.ServedSoFar().size() == 2; }, 5s));
    EXPECT_EQ(Rig.ServedSoFar(), (std::vector<String>{"queued", "synchronized"}));
    // The second call is counted before the worker is back from Synchronize, so it may still be
    // running here.
    EXPECT_TRUE(worker.WaitUntilFinished());
}

void ServingGivesUpOnceTheBoundHasPassed(THandOffRig& Rig) {
    const auto began = std::chrono::steady_clock::now();
    // Nothing is handed over, so only the bound can end this. Just the lower limit is checked, as
    // a busy machine may take longer.
    EXPECT_FALSE(TThread::ServeHandOffsUntil([&] { return !Rig.ServedSoFar().empty(); }, 50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - began, 50ms);
}

void TheEndOfTheApplicationReleasesAWaitingSynchronize(THandOffRig& Rig) {
    // Starts true, so that false can only come from Synchronize.
    std::atomic<bool> returned{true};
    Worker worker([&] { returned = TThread::Synchronize([&] { Rig.Serve("never"); }); });
    worker.Start();
    // Leaves the message undelivered: pumping here would run the call before the application's end
    // is set.
    ASSERT_TRUE(WaitForPostedMessage()) << "the hand-off's wake-up";
    SetApplicationEnding();
    ASSERT_TRUE(worker.WaitUntilFinished());
    EXPECT_FALSE(returned);
    EXPECT_TRUE(Rig.ServedSoFar().empty());
    // Refused on the window's own thread too, where the call could otherwise run directly.
    EXPECT_FALSE(TThread::Synchronize([&] { Rig.Serve("after the end"); }));
}

void AnExceptionIsShownAndDoesNotReachTheCaller(THandOffRig& Rig) {
    SetHandlerExceptionHook(
        [&](const std::exception& E) { Rig.Serve(String("shown ") + E.what()); });
    std::atomic<bool> returned{false};
    Worker worker([&] { returned = TThread::Synchronize([] { throw Exception("Port lost"); }); });
    worker.Start();
    ASSERT_TRUE(worker.WaitUntilFinished());
    // True although the call threw: it counts as run, and the exception went to the hook on the
    // window's thread.
    EXPECT_TRUE(returned);
    EXPECT_EQ(Rig.ServedSoFar(), std::vector<String>{"shown Port lost"});
}

// Started by the loop, not by its constructor; gone by itself once Execute has returned.
void AThreadStartsFromTheLoopAndMayFreeItself(THandOffRig& Rig) {
    class Unsuspended : public TThread {
    public:
        explicit Unsuspended(THandOffRig& Rig) : TThread(false), FRig(Rig) {
            SetFreeOnTerminate(true);
        }
        ~Unsuspended() override {
            // The last use of the rig, as the case may return once it sees this second entry.
            FRig.Serve("freed");
            WakeTheWindowThread();
        }

    protected:
        void Execute() override { FRig.Serve("executed"); }

    private:
        THandOffRig& FRig;
    };
    new Unsuspended(Rig);
    EXPECT_TRUE(Rig.ServedSoFar().empty()) << "started before the loop ran";
    ASSERT_TRUE(PumpUntil([&] { return Rig.ServedSoFar().size() == 2; }));
    EXPECT_EQ(Rig.ServedSoFar(),
              (std::vector<String>{"executed off the thread", "freed off the thread"}));
}

const THandOffCase HandOffCases[] = {
    {"SynchronizeRunsOnTheWindowThreadAndWaits", SynchronizeRunsOnTheWindowThreadAndWaits},
    {"QueueKeepsItsOrderWithSynchronize", QueueKeepsItsOrderWithSynchronize},
    {"ServingRunsHandedOverCallsUntilDone", ServingRunsHandedOverCallsUntilDone},
    {"ServingGivesUpOnceTheBoundHasPassed", ServingGivesUpOnceTheBoundHasPassed},
    {"TheEndOfTheApplicationReleasesAWaitingSynchronize",
     TheEndOfTheApplicationReleasesAWaitingSynchronize},
    {"AnExceptionIsShownAndDoesNotReachTheCaller", AnExceptionIsShownAndDoesNotReachTheCaller},
    {"AThreadStartsFromTheLoopAndMayFreeItself", AThreadStartsFromTheLoopAndMayFreeItself},
};

class HandOffTest : public testing::TestWithParam<THandOffCase> {
protected:
    HandOffTest() {
        UseApplication();
        windowThread = GetCurrentThreadId();
    }

    TApplicationStateGuard applicationState; // the ending and the hook a case sets end with it
    THandOffRig rig;
};

// A failed ASSERT in a case leaves only that case's function, so the pump below still clears the
// queue.
TEST_P(HandOffTest, Behaves) {
    GetParam().Run(rig);
    PumpUntil([] { return false; }, 0ms); // nothing a case posted is left for the next
}

INSTANTIATE_TEST_SUITE_P(Cases, HandOffTest, testing::ValuesIn(HandOffCases),
                         [](const testing::TestParamInfo<THandOffCase>& Info) {
                             return String(Info.param.Name);
                         });

} // namespace
