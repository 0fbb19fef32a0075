#include "EndRequests.h"

#include "vcl/Classes.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::function<bool()> closeMainForm;

// A signal handler may do next to nothing: it passes the signal's number through a pipe to the
// window's thread, which does the work.
int signalPipe[2] = {-1, -1};
constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnEndSignal(int Signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(Signal);
    (void)!::write(signalPipe[1], &number, 1);
    errno = saved;
}

// With no main form to close, the signal does what it would have done unwatched.
void EndBySignal(int Signal) {
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
}

void TakeSignals() {
    unsigned char number = 0;
    while (::read(signalPipe[0], &number, 1) == 1)
        if (!closeMainForm())
            EndBySignal(number);
}

void WatchSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // no pipe: the signals keep their default effect
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] { TakeSignals(); });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : EndSignals)
        ::sigaction(signal, &action, nullptr);
}

// The window system's connection broke: Qt ends the process with exit(), which runs this first.
void CloseAtExit() {
    if (!ApplicationEnding())
        closeMainForm();
}

// Another X client destroyed the main window.
class DestroyedWindowFilter : public QAbstractNativeEventFilter {
public:
    explicit DestroyedWindowFilter(const QWidget* MainWindow) : FMainWindow(MainWindow) {}

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override {
        if (EventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(Message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(Message);
        // When Qt destroys the window itself, the widget has dropped the window's id before the
        // server's report arrives: a match is someone else's doing.
        if (destroyed->window == FMainWindow->internalWinId())
            closeMainForm();
        return false;
    }

private:
    const QWidget* FMainWindow;
};

} // namespace

void WatchEndRequests(const QWidget* MainWindow, const std::function<bool()>& CloseMainForm) {
    closeMainForm = CloseMainForm;
    WatchSignals();
    std::atexit(CloseAtExit);
    if (MainWindow)
        qApp->installNativeEventFilter(new DestroyedWindowFilter(MainWindow));
}
