// What the kernel counts for a running process: its processor time and its resident memory.
#pragma once

#include <sys/types.h>

#include <cstdint>

// User plus system time of every thread of the process so far, from /proc/PID/stat.
double CpuSeconds(pid_t Pid);

// The resident set (VmRSS of /proc/PID/status).
std::uint64_t ResidentBytes(pid_t Pid);
