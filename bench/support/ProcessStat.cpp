/*
 * Reads what Linux reports about a running process, mostly from the text files under /proc.
 * ProcFile loads one such file whole, and StatusBytes and CpuSeconds pick their numbers out of it;
 * a file that cannot be opened becomes a std::runtime_error. HoldsFile looks at the process's
 * descriptor links instead, and WaitUntilHolding polls it until the wanted path turns up or the
 * time is over.
 */
#include "ProcessStat.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string ProcFile(pid_t Pid, const char* Name) {
    const std::string path = "/proc/" + std::to_string(Pid) + "/" + Name;
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A field of /proc/PID/status given in kB, such as "VmRSS", in bytes.
std::uint64_t StatusBytes(pid_t Pid, const std::string& Field) {
    std::istringstream status(ProcFile(Pid, "status"));
    // The colon keeps a field from matching a longer name that begins the same way. std::stoull
    // skips the blanks and stops before the unit, so "VmRSS:   2048 kB" gives 2048 * 1024 =
    // 2097152.
    const std::string key = Field + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stoull(line.substr(key.size())) * 1024;
    // A process that has ended but is not yet reaped has a status file without the Vm lines, and
    // ends up here.
    throw std::runtime_error("no " + Field + " for process " + std::to_string(Pid));
}

} // namespace

double CpuSeconds(pid_t Pid) {
    // The command name in parentheses may hold spaces; the fields after it are plain numbers,
    // starting with field 3 (state). utime and stime are fields 14 and 15.
    const std::string stat = ProcFile(Pid, "stat");
    // Cut at the last ')' because the name may hold one itself. Field 3 is then values[0], so
    // field n is values[n - 3]: 14 and 15 are at 11 and 12.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    const std::vector<std::string> values{std::istream_iterator<std::string>(fields),
                                          std::istream_iterator<std::string>()};
    const double ticks = std::stod(values.at(11)) + std::stod(values.at(12));
    // With 100 ticks to the second, 250 ticks are 2.5 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double CpuClockSeconds(pid_t Pid) {
    clockid_t clock{};
    timespec time{};
    if (clock_getcpuclockid(Pid, &clock) != 0 || clock_gettime(clock, &time) != 0)
        throw std::runtime_error("cannot read the processor clock of process " +
                                 std::to_string(Pid));
    return static_cast<double>(time.tv_sec) + 1e-9 * static_cast<double>(time.tv_nsec);
}

std::uint64_t ResidentBytes(pid_t Pid) {
    return StatusBytes(Pid, "VmRSS");
}

std::uint64_t PeakResidentBytes(pid_t Pid) {
    return StatusBytes(Pid, "VmHWM");
}

bool HoldsFile(pid_t Pid, const std::string& Path) {
    const auto fds = std::filesystem::path("/proc") / std::to_string(Pid) / "fd";
    // With an error code the iterator of a folder that cannot be opened equals the end, so the
    // loop is passed over and the answer is false.
    std::error_code gone;
    for (const auto& fd : std::filesystem::directory_iterator(fds, gone)) {
        std::error_code unreadable;
        // A descriptor may close between the listing and this read; the error then gives an empty
        // path instead of an exception. The comparison is of the path's text, so Path must be the
        // name the kernel gives, not a symbolic link to it.
        if (std::filesystem::read_symlink(fd.path(), unreadable) == Path)
            return true;
    }
    return false;
}

void WaitUntilHolding(pid_t Pid, const std::string& Path, const std::string& What) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!HoldsFile(Pid, Path)) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error(What + " did not open " + Path);
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(1s);
}
