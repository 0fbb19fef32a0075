// The Qt side of the thread hand-offs: the window's thread is the application object's, woken
// through an eventfd that a socket notifier of the application watches.
#include "WindowThread.h"

#include "HandOffs.h"
#include "vcl/System.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

namespace {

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

} // namespace

bool HasWindowThread() {
    return QCoreApplication::instance() != nullptr;
}

bool OnWindowThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void PrepareHandOffs() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw Exception("TThread needs the application object");
    if (wakerApplication == app)
        return;
    waker = std::make_unique<HandOffWaker>(app);
    wakerApplication = app;
    QObject::connect(app, &QObject::destroyed, [] {
        waker.reset();
        wakerApplication = nullptr;
    });
}

bool HandOffsPrepared() {
    return wakerApplication && wakerApplication == QCoreApplication::instance();
}

void WakeWindowThread() {
    waker->Wake();
}

void PostToWindowThread(std::function<void()> Call) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(Call));
}
