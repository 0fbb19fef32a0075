/*
 * Sets the variables that Qt reads at start-up, then makes one application object.
 */
#include "QtBootstrap.h"

#include <QApplication>
#include <QByteArray>
#include <QtGlobal>

void UseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArray("0"));
    qputenv("QT_SCALE_FACTOR", QByteArray("1"));
}

void EnsureOffscreenApp() {
    if (QApplication::instance())
        return;
    UseOffscreenPlatform();
    // QApplication keeps references to these for its whole life, so locals on the stack would
    // dangle.
    static int argc = 1;
    static char name[] = "";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends
}
