// TThread over std::thread, and the queue through which other threads hand calls to the window's
// thread: Synchronize, Queue, and the window thread's serving of hand-offs outside its event loop.
// How the window's thread is woken is the backend's (WindowThread.h).
#include "ApplicationState.h"
#include "HandOffs.h"
#include "RunGuarded.h"
#include "WidgetSync.h"
#include "WindowThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// One lock and condition for every hand-off, so that the end of the application can release all
// waiting threads at once.
std::mutex handOffLock;
std::condition_variable handOffDone;
bool applicationEnding = false;
// Wakes the window's thread while it serves hand-offs outside the event loop: a call was queued,
// or the application is ending.
std::condition_variable handOffQueued;

// A call waiting for the window's thread. The calls travel through this queue, under the lock;
// the backend's wake-up only says that one is there. So every hand-off is ordered by our own lock
// and a system call, both of which race detectors see (a window system's own queued calls would
// hide the ordering inside an uninstrumented library).
struct HandOff {
    const std::function<void()>* Method = nullptr;
    std::function<void()> Owned; // a queued call's own method, which nobody waits for
    bool Started = false;
    bool Done = false;
};
std::deque<std::shared_ptr<HandOff>> pendingHandOffs;

// Sleeps until a call is queued (true) or Deadline has passed or the application is ending (false).
bool WaitForHandOff(std::chrono::steady_clock::time_point Deadline) {
    std::unique_lock<std::mutex> wait(handOffLock);
    handOffQueued.wait_until(wait, Deadline,
                             [] { return applicationEnding || !pendingHandOffs.empty(); });
    return !applicationEnding && !pendingHandOffs.empty();
}

void Enqueue(std::shared_ptr<HandOff> Call) {
    {
        std::lock_guard<std::mutex> guard(handOffLock);
        pendingHandOffs.push_back(std::move(Call));
    }
    handOffQueued.notify_all();
    WakeWindowThread();
}

} // namespace

void RunNextHandOff() {
    std::shared_ptr<HandOff> handOff;
    bool moreQueued = false;
    {
        std::lock_guard<std::mutex> guard(handOffLock);
        if (pendingHandOffs.empty())
            return;
        handOff = pendingHandOffs.front();
        pendingHandOffs.pop_front();
        if (applicationEnding)
            return;
        handOff->Started = true;
        moreQueued = !pendingHandOffs.empty();
    }
    // The wake-up that brought this call may have been the one of the calls behind it too. Should
    // this call open a loop of its own (a message box), they are woken again, so that they run in
    // that loop and the threads waiting for them do not wait until the box is closed.
    if (moreQueued)
        WakeWindowThread();
    const std::function<void()>& method = *handOff->Method;
    RunGuarded([&method] {
        const TWidgetSync::TScope keep; // ends before an exception is shown
        method();
    });
    {
        std::lock_guard<std::mutex> guard(handOffLock);
        handOff->Done = true;
    }
    handOffDone.notify_all();
}

std::size_t QueuedHandOffs() {
    std::lock_guard<std::mutex> guard(handOffLock);
    return pendingHandOffs.size();
}

void SetApplicationEnding() {
    SetApplicationEndingTo(true);
}

void SetApplicationEndingTo(bool Ending) {
    {
        std::lock_guard<std::mutex> guard(handOffLock);
        applicationEnding = Ending;
        // Calls still queued from before were released by the ending and their callers have gone
        // on; none of them may run in the application that comes next.
        if (!Ending)
            pendingHandOffs.clear();
    }
    handOffDone.notify_all();
    handOffQueued.notify_all();
}

bool ApplicationEnding() {
    std::lock_guard<std::mutex> guard(handOffLock);
    return applicationEnding;
}

struct TThread::Runner {
    std::mutex Starting; // held by Start until Thread is stored, so the body can detach it
    std::thread Thread;
};

TThread::TThread(bool CreateSuspended) : FRunner(std::make_unique<Runner>()) {
    PrepareHandOffs();
    if (CreateSuspended)
        return;
    // Posted, not started here: the derived object is not yet built while this constructor runs.
    PostToWindowThread([this] { Start(); });
}

TThread::~TThread() {
    if (FRunner->Thread.joinable()) {
        Terminate();
        if (FRunner->Thread.get_id() == std::this_thread::get_id())
            FRunner->Thread.detach();
        else
            FRunner->Thread.join();
    }
}

void TThread::Start() {
    std::lock_guard<std::mutex> starting(FRunner->Starting);
    if (FRunner->Thread.joinable())
        return;
    FRunner->Thread = std::thread([this] {
        { std::lock_guard<std::mutex> started(FRunner->Starting); }
        Execute();
        if (FFreeOnTerminate) {
            FRunner->Thread.detach();
            delete this;
        }
    });
}

bool TThread::Synchronize(const std::function<void()>& Method) {
    if (!HasWindowThread() || ApplicationEnding())
        return false;
    if (OnWindowThread()) {
        RunGuarded(Method);
        return true;
    }
    if (!HandOffsPrepared())
        return false; // no thread of ours was made for this window system
    // The method is lent to the window's thread for the length of the wait. The wait ends early
    // only when the application is ending before the call has begun; a call that has begun is
    // always waited for, so the method's captures are never used after the caller has gone on.
    auto handOff = std::make_shared<HandOff>();
    handOff->Method = &Method;
    Enqueue(handOff);
    std::unique_lock<std::mutex> wait(handOffLock);
    handOffDone.wait(wait,
                     [&] { return handOff->Done || (applicationEnding && !handOff->Started); });
    return handOff->Done;
}

void TThread::Queue(std::function<void()> Method) {
    if (!HasWindowThread() || ApplicationEnding() || !HandOffsPrepared())
        return;
    auto handOff = std::make_shared<HandOff>();
    handOff->Owned = std::move(Method);
    handOff->Method = &handOff->Owned;
    Enqueue(std::move(handOff));
}

// The calls it runs leave the queue, so the backend's wake-ups may then outnumber what is queued;
// the event loop's side finds the queue empty for the rest.
bool TThread::ServeHandOffsUntil(const std::function<bool()>& Done,
                                 std::chrono::milliseconds Bound) {
    if (!OnWindowThread())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    bool done = Done();
    while (!done && WaitForHandOff(deadline)) {
        RunNextHandOff();
        done = Done();
    }
    return done;
}
