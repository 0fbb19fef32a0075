// The displayed frame: the log view catches up, and controls changed during a hand-off repaint,
// at most once a frame.
#pragma once

#include <QElapsedTimer>

#include <algorithm>

inline constexpr int FrameMs = 16;

// How long to wait before the next frame, the last one having begun at SinceLast (not yet started:
// none so far, so at once).
inline int MsUntilNextFrame(const QElapsedTimer& SinceLast) {
    const qint64 sinceLast = SinceLast.isValid() ? SinceLast.elapsed() : FrameMs;
    return static_cast<int>(std::max<qint64>(0, FrameMs - sinceLast));
}
