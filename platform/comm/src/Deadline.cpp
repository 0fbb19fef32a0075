/*
 * Turns millisecond timeouts into points on the steady clock that can be compared, tested and
 * converted for poll(), with an empty deadline carried through as no limit.
 */
#include "Deadline.h"

#include <algorithm>
#include <climits>

Deadline DeadlineAfter(std::uint64_t milliseconds) {
    // Capped far beyond any serial timeout, so adding to now() cannot overflow.
    const std::uint64_t capped = std::min<std::uint64_t>(milliseconds, std::uint64_t{1} << 40);
    return Clock::now() + std::chrono::milliseconds(capped);
}

Deadline Earliest(const Deadline& a, const Deadline& b) {
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    return std::min(*a, *b);
}

bool Expired(const Deadline& deadline) {
    return deadline && Clock::now() >= *deadline;
}

int PollTimeoutMs(const Deadline& deadline) {
    if (!deadline) {
        return -1;
    }
    // Rounding up makes 0.4 ms left a wait of 1; a 0 would have poll() return before the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, INT_MAX));
}
