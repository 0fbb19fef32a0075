/*
 * Runs single calls on the serial port and hands back result, errno and data together, with
 * bounded waits around them. The outcome helpers copy errno right after the call, and the retry
 * loop decides from errno whether to go on. A blocking call gets its own thread, whose kernel id
 * lets a test watch /proc until that thread sleeps in a poll. PortTest opens a pseudo-terminal's
 * slave side before a test and closes the handle still held after it.
 */
#include "CommTestSupport.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

HANDLE OpenPort(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

TempFolder::TempFolder() : path_((fs::temp_directory_path() / "comm-test-XXXXXX").string()) {
    // mkdtemp() writes the chosen name over the X's in path_ itself, so path_ is the real folder
    // from here on.
    if (::mkdtemp(path_.data()) == nullptr) {
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
}

void PointLink(const std::string& link, const std::string& target) {
    const std::string fresh = link + ".new";
    fs::create_symlink(target, fresh);
    fs::rename(fresh, link);
}

Outcome ReadOutcome(HANDLE handle, DWORD count) {
    std::vector<std::uint8_t> buffer(count);
    DWORD got = 0;
    // Cleared so that an earlier call's error cannot pass for this one's.
    errno = 0;
    const BOOL ok = ReadFile(handle, buffer.data(), count, &got, nullptr);
    const int error = errno;
    // Keeps just what arrived: asking for 4999 and getting 6 leaves six bytes.
    buffer.resize(got);
    return {ok, error, buffer};
}

Outcome WaitOutcome(HANDLE handle) {
    DWORD events = 0;
    errno = 0;
    const BOOL ok = WaitCommEvent(handle, &events, nullptr);
    return {ok, errno, {}, events};
}

BOOL WriteByte(HANDLE handle, BYTE byte) {
    DWORD written = 0;
    return WriteFile(handle, &byte, 1, &written, nullptr);
}

namespace {

// `call` must leave its own errno behind when it fails. The deadline is checked only after a
// failure, so at least one attempt is made.
template <typename Call> bool RetryWhileLost(Call call) {
    const auto deadline = std::chrono::steady_clock::now() + kPickUpLimit;
    while (!call()) {
        if (errno != EIO || std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kBackOff); // the caller's own pace, as the receiver's
    }
    return true;
}

} // namespace

bool WriteWhenBack(HANDLE handle, BYTE byte) {
    return RetryWhileLost([&] { return WriteByte(handle, byte); });
}

Outcome ReadWhenBack(HANDLE handle, DWORD count) {
    Outcome outcome{};
    RetryWhileLost([&] {
        outcome = ReadOutcome(handle, count);
        // Puts the read's errno back for RetryWhileLost, since assigning the outcome frees and
        // moves buffers after the read.
        errno = outcome.error;
        return outcome.ok;
    });
    return outcome;
}

// The new thread passes its id through the promise before it enters `call`, and thread.get() waits
// for that. The future comes from std::async, so destroying it blocks until `call` has returned: a
// test must set a blocked call free first.
BackgroundCall StartInBackground(std::function<Outcome()> call) {
    std::promise<pid_t> started;
    std::future<pid_t> thread = started.get_future();
    std::future<Outcome> outcome = std::async(
        std::launch::async, [started = std::move(started), call = std::move(call)]() mutable {
            started.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
            return call();
        });
    return {std::move(outcome), thread.get()};
}

namespace {

// The number of the system call `thread` is in, from the first field of its
// /proc/self/task/TID/syscall; -1 when it runs or cannot be read.
long SystemCallOf(pid_t thread) {
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    // A running thread's file holds a word, not a number. The failed extraction then stores 0, a
    // valid system call number, hence the explicit -1.
    return (file >> number) ? number : -1;
}

bool IsPoll(long number) {
#ifdef SYS_poll
    // Some architectures have no poll system call; there the C library's poll() enters ppoll.
    if (number == SYS_poll) {
        return true;
    }
#endif
    return number == SYS_ppoll;
}

} // namespace

// The kernel tells no other thread when one enters a system call, so this looks again every
// millisecond; the call is normally there at the first or second look.
bool WaitUntilPolling(pid_t thread) {
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    while (!IsPoll(SystemCallOf(thread))) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Time asleep does not count, nor does the work of other threads.
double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

bool operator==(const DCB& a, const DCB& b) {
    // Compares reserved fields and padding too, so two DCBs can differ although PrintTo shows them
    // alike.
    return std::memcmp(&a, &b, sizeof(DCB)) == 0;
}

void PrintTo(const DCB& d, std::ostream* out) {
    *out << "{baud " << d.BaudRate << ", data " << int{d.ByteSize} << ", parity " << int{d.Parity}
         << " (check " << d.fParity << "), stop " << int{d.StopBits} << ", outX " << d.fOutX
         << ", inX " << d.fInX << ", cts " << d.fOutxCtsFlow << ", dsr " << d.fOutxDsrFlow
         << ", idsr " << d.fDsrSensitivity << ", dtr " << d.fDtrControl << ", rts " << d.fRtsControl
         << ", length " << d.DCBlength << "}";
}

void PortTest::SetUp() {
    handle = OpenPort(pty.SlavePath());
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << std::strerror(errno);
}

void PortTest::TearDown() {
    // The handle is already invalid when opening failed, when Promptly closed it to free a hung
    // call, or when a test closed it itself.
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
    }
}

void PortTest::SetTimeouts(DWORD interval, DWORD multiplier, DWORD constant) {
    COMMTIMEOUTS timeouts{interval, multiplier, constant, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(handle, &timeouts));
}

void PortTest::Write(const std::vector<std::uint8_t>& bytes) {
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        << std::strerror(errno);
    ASSERT_EQ(written, bytes.size());
}

// The driver's count of received bytes has no event of its own (poll() tells only that one byte
// has come), so this looks again every millisecond.
DWORD PortTest::WaitForQueued(DWORD count) {
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    COMSTAT stat{};
    // Waits for exactly `count`: with 10 bytes queued, asking for 4 runs to the deadline and
    // returns 10. A failing ClearCommError ends the wait at once.
    while (ClearCommError(handle, nullptr, &stat) && stat.cbInQue != count &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    return stat.cbInQue;
}
