// The displayed frame: the log view catches up, and controls changed during a hand-off repaint,
// at most once a frame.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

inline constexpr int FrameMs = 16;

// How long to wait before the next frame, the last one having begun SinceLast ago (none so far:
// at once).
inline int MsUntilNextFrame(std::optional<std::chrono::milliseconds> SinceLast) {
    const long long sinceLast = SinceLast ? SinceLast->count() : FrameMs;
    return static_cast<int>(std::max<long long>(0, FrameMs - sinceLast));
}
