// Waiting until the work that the code under test does off the window's thread has reached it.
#pragma once

#include "BackgroundWork.h"

#include <QTest>

// Serves the window's event loop until no work is on its way to it; false after 30 s.
inline bool ServeWorkOnItsWay() {
    return QTest::qWaitFor([] { return WorkOnItsWay() == 0; }, 30000);
}
