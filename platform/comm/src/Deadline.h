// Millisecond deadlines for the timed waits of reads and writes.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

using Clock = std::chrono::steady_clock;

// No value means "wait for ever".
using Deadline = std::optional<Clock::time_point>;

Deadline DeadlineAfter(std::uint64_t milliseconds);

// The earlier of two deadlines; for ever only when both are.
Deadline Earliest(const Deadline& a, const Deadline& b);

bool Expired(const Deadline& deadline);

// The timeout argument for poll(): -1 for ever, else the time left rounded up, so a wait never
// ends before its deadline.
int PollTimeoutMs(const Deadline& deadline);
