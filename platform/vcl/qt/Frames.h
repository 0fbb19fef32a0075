// The displayed frame (FrameTiming.h) timed with Qt's clock.
#pragma once

#include "FrameTiming.h"

#include <QElapsedTimer>

// How long to wait before the next frame, the last one having begun at SinceLast (not yet started:
// none so far, so at once).
inline int MsUntilNextFrame(const QElapsedTimer& SinceLast) {
    if (!SinceLast.isValid())
        return MsUntilNextFrame(std::nullopt);
    return MsUntilNextFrame(std::chrono::milliseconds(SinceLast.elapsed()));
}
