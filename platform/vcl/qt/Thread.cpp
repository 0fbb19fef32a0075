// TThread over std::thread, with Synchronize over Qt's event loop, and the window thread's serving
// of hand-offs outside that loop.
#include "ApplicationState.h"
#include "RunGuarded.h"
#include "WidgetSync.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <sys/eventfd.h>
#include <unistd.h>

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
// an eventfd that the window's thread watches only says that one is there. So every hand-off is
// ordered by our own lock and a system call, both of which race detectors see (Qt's own queued
// calls would hide the ordering inside an uninstrumented library).
struct HandOff {
    const std::function<void()>* Method = nullptr;
    std::function<void()> Owned; // a queued call's own method, which nobody waits for
    bool Started = false;
    bool Done = false;
};
std::deque<std::shared_ptr<HandOff>> pendingHandOffs;

bool OnWindowThread(QCoreApplication* App) {
    return QThread::currentThread() == App->thread();
}

// Runs the oldest waiting call on the window's thread, unless the application is ending.
void RunNextHandOff() {
    std::shared_ptr<HandOff> handOff;
    {
        std::lock_guard<std::mutex> guard(handOffLock);
        if (pendingHandOffs.empty())
            return;
        handOff = pendingHandOffs.front();
        pendingHandOffs.pop_front();
        if (applicationEnding)
            return;
        handOff->Started = true;
    }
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

// Sleeps until a call is queued (true) or Deadline has passed or the application is ending (false).
bool WaitForHandOff(std::chrono::steady_clock::time_point Deadline) {
    std::unique_lock<std::mutex> wait(handOffLock);
    handOffQueued.wait_until(wait, Deadline,
                             [] { return applicationEnding || !pendingHandOffs.empty(); });
    return !applicationEnding && !pendingHandOffs.empty();
}

// The window thread's end of the wake-up: one per application object, made on the window's thread.
class HandOffWaker {
public:
    explicit HandOffWaker(QCoreApplication* App)
        : FDescriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          FNotifier(FDescriptor, QSocketNotifier::Read, App) {
        if (FDescriptor < 0)
            throw Exception("cannot create the thread hand-off wake-up");
        QObject::connect(&FNotifier, &QSocketNotifier::activated, [this] { Drain(); });
    }
    ~HandOffWaker() { close(FDescriptor); }

    void Wake() {
        const std::uint64_t one = 1;
        (void)!write(FDescriptor, &one, sizeof one);
    }

private:
    void Drain() {
        std::uint64_t count = 0;
        if (read(FDescriptor, &count, sizeof count) != sizeof count)
            return;
        for (; count > 0; --count)
            RunNextHandOff();
    }

    int FDescriptor;
    QSocketNotifier FNotifier;
};

std::unique_ptr<HandOffWaker> waker;
QCoreApplication* wakerApplication = nullptr;

// Made on the window's thread, before any thread can hand something over.
void EnsureWaker(QCoreApplication* App) {
    if (wakerApplication == App)
        return;
    waker = std::make_unique<HandOffWaker>(App);
    wakerApplication = App;
    QObject::connect(App, &QObject::destroyed, [] {
        waker.reset();
        wakerApplication = nullptr;
    });
}

} // namespace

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
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw Exception("TThread needs the application object");
    EnsureWaker(app);
    if (CreateSuspended)
        return;
    // Posted, not started here: the derived object is not yet built while this constructor runs.
    QTimer::singleShot(0, app, [this] { Start(); });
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
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || ApplicationEnding())
        return false;
    if (OnWindowThread(app)) {
        RunGuarded(Method);
        return true;
    }
    if (wakerApplication != app)
        return false; // no thread of ours was made for this application object
    // The method is lent to the window's thread for the length of the wait. The wait ends early
    // only when the application is ending before the call has begun; a call that has begun is
    // always waited for, so the method's captures are never used after the caller has gone on.
    auto handOff = std::make_shared<HandOff>();
    handOff->Method = &Method;
    {
        std::lock_guard<std::mutex> guard(handOffLock);
        pendingHandOffs.push_back(handOff);
    }
    handOffQueued.notify_all();
    waker->Wake();
    std::unique_lock<std::mutex> wait(handOffLock);
    handOffDone.wait(wait,
                     [&] { return handOff->Done || (applicationEnding && !handOff->Started); });
    return handOff->Done;
}

void TThread::Queue(std::function<void()> Method) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || ApplicationEnding() || wakerApplication != app)
        return;
    auto handOff = std::make_shared<HandOff>();
    handOff->Owned = std::move(Method);
    handOff->Method = &handOff->Owned;
    {
        std::lock_guard<std::mutex> guard(handOffLock);
        pendingHandOffs.push_back(handOff);
    }
    handOffQueued.notify_all();
    waker->Wake();
}

// The calls it runs leave the queue, so the eventfd's count may then exceed what is queued; the
// event loop's side finds the queue empty for the rest.
bool TThread::ServeHandOffsUntil(const std::function<bool()>& Done,
                                 std::chrono::milliseconds Bound) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !OnWindowThread(app))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    bool done = Done();
    while (!done && WaitForHandOff(deadline)) {
        RunNextHandOff();
        done = Done();
    }
    return done;
}
