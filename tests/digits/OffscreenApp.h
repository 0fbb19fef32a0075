// The Qt application of the GUI tests: offscreen, one device pixel per logical pixel, so that a
// grabbed widget holds exactly the pixels its control painted.
#pragma once

#include <QApplication>

inline void EnsureOffscreenApp() {
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", "1");
    static int argc = 1;
    static char name[] = "digits_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends
}
