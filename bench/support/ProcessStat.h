// What the kernel counts for a running process: its processor time, its resident memory and the
// files it holds open.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// User plus system time of every thread of the process so far, from /proc/PID/stat.
double CpuSeconds(pid_t Pid);

// The same to the nanosecond, from the process's CPU clock (clock_getcpuclockid): the kernel's
// 10 ms ticks of /proc/PID/stat are too coarse for a tenth of a second of work.
double CpuClockSeconds(pid_t Pid);

// The resident set (VmRSS of /proc/PID/status) and its peak so far (VmHWM).
std::uint64_t ResidentBytes(pid_t Pid);
std::uint64_t PeakResidentBytes(pid_t Pid);

// True when one of the process's descriptors is open on Path (as /proc/PID/fd names it).
bool HoldsFile(pid_t Pid, const std::string& Path);

// Waits until the process holds Path open and has had a moment to go on from there (a console
// starts its receiver once its event loop runs); throws std::runtime_error when it does not hold
// it within 20 s. What names the program in the message.
void WaitUntilHolding(pid_t Pid, const std::string& Path, const std::string& What);
