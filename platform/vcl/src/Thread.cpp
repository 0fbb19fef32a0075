// TThread over std::thread, with Synchronize over Qt's event loop.
#include "vcl/Classes.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// One lock and condition for every hand-off, so that the end of the application can release all
// waiting threads at once.
std::mutex handOffLock;
std::condition_variable handOffDone;
bool applicationEnding = false;

bool OnWindowThread(QCoreApplication* App) { return QThread::currentThread() == App->thread(); }

void RunGuarded(const std::function<void()>& Method)
{
    try {
        Method();
    } catch (const std::exception& E) {
        ShowHandlerException(E);
    }
}

} // namespace

void SetApplicationEnding()
{
    {
        std::lock_guard<std::mutex> guard(handOffLock);
        applicationEnding = true;
    }
    handOffDone.notify_all();
}

bool ApplicationEnding()
{
    std::lock_guard<std::mutex> guard(handOffLock);
    return applicationEnding;
}

struct TThread::Runner {
    std::thread Thread;
};

TThread::TThread(bool CreateSuspended) : FRunner(std::make_unique<Runner>())
{
    if (CreateSuspended)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw Exception("TThread needs the application object to start");
    // Posted, not started here: the derived object is not yet built while this constructor runs.
    QTimer::singleShot(0, app, [this] { Start(); });
}

TThread::~TThread()
{
    if (FRunner->Thread.joinable()) {
        Terminate();
        if (FRunner->Thread.get_id() == std::this_thread::get_id())
            FRunner->Thread.detach();
        else
            FRunner->Thread.join();
    }
}

void TThread::Start()
{
    if (FRunner->Thread.joinable())
        return;
    FRunner->Thread = std::thread([this] {
        Execute();
        if (FFreeOnTerminate) {
            FRunner->Thread.detach();
            delete this;
        }
    });
}

bool TThread::Synchronize(const std::function<void()>& Method)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || ApplicationEnding())
        return false;
    if (OnWindowThread(app)) {
        RunGuarded(Method);
        return true;
    }
    // The method is lent to the window's thread for the length of the wait. The wait ends early
    // only when the application is ending before the call has begun; a call that has begun is
    // always waited for, so the method's captures are never used after the caller has gone on.
    struct HandOff {
        bool Started = false;
        bool Done = false;
    };
    auto handOff = std::make_shared<HandOff>();
    QMetaObject::invokeMethod(
        app,
        [&Method, handOff] {
            {
                std::lock_guard<std::mutex> guard(handOffLock);
                if (applicationEnding)
                    return;
                handOff->Started = true;
            }
            RunGuarded(Method);
            {
                std::lock_guard<std::mutex> guard(handOffLock);
                handOff->Done = true;
            }
            handOffDone.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> wait(handOffLock);
    handOffDone.wait(wait, [&] { return handOff->Done || (applicationEnding && !handOff->Started); });
    return handOff->Done;
}
