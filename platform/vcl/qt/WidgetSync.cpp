// The Qt side of the repaints at the next frame: a single-shot timer of the application object.
#include "FrameTimer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// A child of the application object, so that it goes with it, and the next application makes a
// new one.
QPointer<QTimer> frameTimer;

} // namespace

void CallOnceAfter(int Ms, void (*Frame)()) {
    if (!frameTimer) {
        frameTimer = new QTimer(QCoreApplication::instance());
        frameTimer->setSingleShot(true);
        frameTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(frameTimer, &QTimer::timeout, Frame);
    }
    if (frameTimer->isActive())
        return;
    frameTimer->start(Ms);
}

void AskForRepaint(QWidget& Widget) {
    Widget.update();
}
