// The application object of the GUI tests, on Qt's offscreen platform unless the environment
// names another, with one device pixel per logical pixel.
#pragma once

#include "vcl/Forms.h"

#include <QByteArray>
#include <QtGlobal>

inline void StartApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArray("0"));
    Application->Initialize();
}
