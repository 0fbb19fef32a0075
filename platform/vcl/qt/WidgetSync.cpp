#include "WidgetSync.h"

#include "Frames.h"
#include "vcl/Controls.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Used on the window's thread only, as every control is.
int openScopes = 0;
std::vector<TControl*> keptControls;
std::vector<TControl*> framedControls;
// A child of the application object, so that it goes with it, and the next application makes a
// new one.
QPointer<QTimer> frameTimer;
QElapsedTimer sinceFrame;

void Remove(std::vector<TControl*>& Controls, TControl* Control) {
    Controls.erase(std::remove(Controls.begin(), Controls.end(), Control), Controls.end());
}

void RepaintFramed() {
    sinceFrame.start();
    std::vector<TControl*> controls;
    controls.swap(framedControls);
    for (TControl* control : controls)
        control->Widget()->update();
}

void StartFrame() {
    if (!frameTimer) {
        frameTimer = new QTimer(QCoreApplication::instance());
        frameTimer->setSingleShot(true);
        frameTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(frameTimer, &QTimer::timeout, RepaintFramed);
    }
    if (frameTimer->isActive())
        return;
    frameTimer->start(MsUntilNextFrame(sinceFrame));
}

} // namespace

TWidgetSync::TScope::TScope() {
    ++openScopes;
}

TWidgetSync::TScope::~TScope() {
    if (--openScopes == 0)
        ShowKept();
}

bool TWidgetSync::Keeping() {
    return openScopes > 0;
}

void TWidgetSync::Keep(TControl& Control) {
    keptControls.push_back(&Control);
}

void TWidgetSync::RepaintAtNextFrame(TControl& Control) {
    if (std::find(framedControls.begin(), framedControls.end(), &Control) == framedControls.end())
        framedControls.push_back(&Control);
    StartFrame();
}

void TWidgetSync::Forget(TControl& Control) {
    Remove(keptControls, &Control);
    Remove(framedControls, &Control);
}

void TWidgetSync::ShowKept() {
    std::vector<TControl*> controls;
    controls.swap(keptControls);
    for (TControl* control : controls)
        control->ShowKeptChanges();
}
