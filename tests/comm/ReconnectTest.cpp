// A device that goes away and comes back at the same path: the same handle goes on with it,
// set up as before, and while it is gone every call fails at once and costs next to nothing.
#include "CommTestSupport.h"
#include "Connection.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Long enough for several attempts to reopen the device.
constexpr auto kSeveralAttempts = 3 * Connection::kReopenInterval;

// Calls `call` with back-off for kSeveralAttempts. The time is what these cases are about: how the
// handle behaves over several of its reopen attempts; the back-off is the pace of a caller that
// retries, as the console's receiver does.
void ForSeveralAttempts(const std::function<void()>& call) {
    const auto end = std::chrono::steady_clock::now() + kSeveralAttempts;
    while (std::chrono::steady_clock::now() < end) {
        call();
        std::this_thread::sleep_for(kBackOff);
    }
}

// A port opened on a link to a pseudo-terminal, the way the console opens the simulator's link.
class ReconnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        PointLink(link, device->SlavePath());
        handle = OpenPort(link);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << std::strerror(errno);
        ASSERT_TRUE(SetCommMask(handle, EV_RXCHAR));
    }

    void TearDown() override {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }

    // Unplugs the device; the next call on the handle finds it gone.
    void Unplug() {
        device->HangUp();
        errno = 0;
        EXPECT_FALSE(WriteByte(handle, 0x55));
        EXPECT_EQ(errno, EIO);
    }

    // Plugs a new device in at the same path.
    void PlugInNew() {
        device.emplace();
        PointLink(link, device->SlavePath());
    }

    TempFolder folder;
    const std::string link = folder.path() + "/device";
    std::optional<PtyFixture> device{std::in_place};
    HANDLE handle = INVALID_HANDLE_VALUE;
};

TEST_F(ReconnectTest, TheSameHandleGoesOnWithTheDeviceThatCameBackSetUpAsBefore) {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    ASSERT_TRUE(GetCommState(handle, &dcb));
    ASSERT_TRUE(BuildCommDCBA("baud=19200 parity=n data=8 stop=1", &dcb));
    ASSERT_TRUE(SetCommState(handle, &dcb));
    COMMTIMEOUTS timeouts{50, 0, 1000, 0, 1000};
    ASSERT_TRUE(SetCommTimeouts(handle, &timeouts));

    Unplug();
    PlugInNew();
    ASSERT_TRUE(WriteWhenBack(handle, 0x02)) << std::strerror(errno);
    EXPECT_EQ(device->ReadExactly(1, kHangLimit), Bytes{0x02});
    device->Write({0x80, 0x8F});
    EXPECT_EQ(ReadOutcome(handle, 2).bytes, (Bytes{0x80, 0x8F}));

    const termios held = device->LineSettings();
    EXPECT_EQ(cfgetospeed(&held), speed_t{B19200}) << "the last DCB is applied to the new device";
    DCB reported{};
    reported.DCBlength = sizeof(DCB);
    ASSERT_TRUE(GetCommState(handle, &reported));
    EXPECT_EQ(reported, dcb);
    COMMTIMEOUTS kept{};
    ASSERT_TRUE(GetCommTimeouts(handle, &kept));
    EXPECT_EQ(std::memcmp(&kept, &timeouts, sizeof timeouts), 0);
    DWORD mask = 0;
    ASSERT_TRUE(GetCommMask(handle, &mask));
    EXPECT_EQ(mask, EV_RXCHAR);

    errno = 0;
    EXPECT_EQ(OpenPort(link), INVALID_HANDLE_VALUE) << "the new device is held exclusively";
    EXPECT_EQ(errno, EBUSY);
}

// Waits until the driver of the terminal at `path` holds `count` received bytes, looking through
// a descriptor of the test's own; false if it never does. The count has no event of its own
// (poll() tells only that one byte has come), so this looks again every millisecond.
bool WaitUntilQueued(const std::string& path, int count) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    int queued = -1;
    while (fd >= 0 && ::ioctl(fd, TIOCINQ, &queued) == 0 && queued != count &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return queued == count;
}

TEST_F(ReconnectTest, TheDeviceThatCameBackIsReadOnlyFromTheMomentTheHandleOpenedItAgain) {
    COMMTIMEOUTS timeouts{50, 0, 1000, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(handle, &timeouts));
    Unplug();
    PlugInNew();
    device->Write({0x71, 0x72});
    ASSERT_TRUE(WaitUntilQueued(device->SlavePath(), 2));

    ASSERT_TRUE(WriteWhenBack(handle, 0x02)) << std::strerror(errno);
    ASSERT_EQ(device->ReadExactly(1, kHangLimit), Bytes{0x02}) << "the handle has the new device";
    device->Write({0x73});
    EXPECT_EQ(ReadOutcome(handle, 3).bytes, Bytes{0x73});
}

// One call on a handle whose device is gone, and whether it still works without one.
struct CallWhileLost {
    const char* name;
    std::function<BOOL(HANDLE)> call;
    bool needsTheDevice;
};

const CallWhileLost kCallsWhileLost[] = {
    {"ReadFile", [](HANDLE h) { return ReadOutcome(h, 10).ok; }, true},
    {"WriteFile", [](HANDLE h) { return WriteByte(h, 0x02); }, true},
    {"WaitCommEvent", [](HANDLE h) { return WaitOutcome(h).ok; }, true},
    {"ClearCommError",
     [](HANDLE h) {
         COMSTAT stat{};
         return ClearCommError(h, nullptr, &stat);
     },
     true},
    {"GetCommState",
     [](HANDLE h) {
         DCB dcb{};
         return GetCommState(h, &dcb);
     },
     true},
    {"SetCommState",
     [](HANDLE h) {
         DCB dcb{};
         dcb.BaudRate = 9600;
         dcb.ByteSize = 8;
         return SetCommState(h, &dcb);
     },
     true},
    {"PurgeCommClear", [](HANDLE h) { return PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR); }, true},
    {"PurgeCommAbort", [](HANDLE h) { return PurgeComm(h, PURGE_RXABORT | PURGE_TXABORT); }, false},
    {"SetCommMask", [](HANDLE h) { return SetCommMask(h, EV_RXCHAR); }, false},
    {"GetCommMask",
     [](HANDLE h) {
         DWORD mask = 0;
         return GetCommMask(h, &mask);
     },
     false},
    {"SetCommTimeouts",
     [](HANDLE h) {
         COMMTIMEOUTS timeouts{50, 0, 0, 0, 0};
         return SetCommTimeouts(h, &timeouts);
     },
     false},
    {"GetCommTimeouts",
     [](HANDLE h) {
         COMMTIMEOUTS timeouts{};
         return GetCommTimeouts(h, &timeouts);
     },
     false},
};

TEST_F(ReconnectTest, WhileTheDeviceIsGoneItsCallsFailAtOnceAndTheRestWork) {
    // A total read timeout that a call waiting for the device would sit out.
    COMMTIMEOUTS timeouts{50, 0, 60000, 0, 60000};
    ASSERT_TRUE(SetCommTimeouts(handle, &timeouts));
    Unplug();
    std::filesystem::remove(link);
    for (const auto& [name, call, needsTheDevice] : kCallsWhileLost) {
        // clang 14 cannot capture a structured binding in a lambda; a plain reference it can.
        const auto& Call = call;
        const Outcome outcome = Promptly(handle, [this, &Call] {
            errno = 0;
            const BOOL ok = Call(handle);
            return Outcome{ok, errno, {}};
        });
        if (needsTheDevice) {
            EXPECT_FALSE(outcome.ok) << name;
            EXPECT_EQ(outcome.error, EIO) << name;
        } else {
            EXPECT_TRUE(outcome.ok) << name << ": " << std::strerror(outcome.error);
        }
    }
}

TEST_F(ReconnectTest, ACallerThatRetriesWhileTheDeviceIsGoneUsesAlmostNoProcessorTime) {
    Unplug();
    std::filesystem::remove(link);
    const double before = ThreadCpuSeconds();
    ForSeveralAttempts([this] {
        COMSTAT stat{};
        EXPECT_FALSE(ClearCommError(handle, nullptr, &stat));
        EXPECT_FALSE(WaitOutcome(handle).ok);
        EXPECT_FALSE(ReadOutcome(handle, 4999).ok);
        EXPECT_FALSE(WriteByte(handle, 0x02));
    });
    // A sanity bound, not a measurement: a call that polled or spun inside would use far more.
    EXPECT_LT(ThreadCpuSeconds() - before, 0.25);
}

TEST_F(ReconnectTest, ADeviceThatComesBackHeldByAnotherHandleStaysLostUntilItIsFree) {
    Unplug();
    device.emplace();
    const HANDLE other = OpenPort(device->SlavePath());
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << std::strerror(errno);
    PointLink(link, device->SlavePath());

    ForSeveralAttempts([this] {
        errno = 0;
        EXPECT_FALSE(WriteByte(handle, 0x55)) << "took over a device that another handle holds";
        EXPECT_EQ(errno, EIO);
    });
    ASSERT_TRUE(WriteByte(other, 0x66));
    EXPECT_EQ(device->ReadAvailable(kHangLimit), Bytes{0x66});

    ASSERT_TRUE(CloseHandle(other));
    ASSERT_TRUE(WriteWhenBack(handle, 0x02)) << std::strerror(errno);
    EXPECT_EQ(device->ReadExactly(1, kHangLimit), Bytes{0x02});
}

TEST(ReconnectByNumberTest, AHandleOnAPseudoTerminalsOwnPathNeverTakesOverTheNextTerminal) {
    PtyFixture first;
    HANDLE lost = OpenPort(first.SlavePath());
    ASSERT_NE(lost, INVALID_HANDLE_VALUE) << std::strerror(errno);
    first.HangUp();
    EXPECT_FALSE(WriteByte(lost, 0x55));

    // A new terminal gets the lowest free number: the lost one's, if the handle had let it go.
    PtyFixture next;
    ForSeveralAttempts([&lost] { EXPECT_FALSE(WriteByte(lost, 0x55)); });
    const HANDLE other = OpenPort(next.SlavePath());
    EXPECT_NE(other, INVALID_HANDLE_VALUE) << std::strerror(errno);
    EXPECT_TRUE(next.ReadAvailable(50ms).empty());
    CloseHandle(other);
    EXPECT_TRUE(CloseHandle(lost));
}

// How many bytes a receiver on another thread has had so far.
class ReceivedCount {
public:
    void Set(std::size_t count) {
        {
            std::lock_guard lock(mutex_);
            count_ = count;
        }
        changed_.notify_all();
    }

    // Waits until `count` bytes have come; false if they have not within kPickUpLimit.
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPickUpLimit, [&] { return count_ == count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t count_ = 0;
};

// Receives as the console's receiver does, backing off after each failure, until the handle is
// closed; returns every byte received. `count` follows the number.
Bytes ReceiveUntilClosed(HANDLE handle, ReceivedCount& count) {
    Bytes bytes;
    for (;;) {
        COMSTAT stat{};
        if (!ClearCommError(handle, nullptr, &stat)) {
            if (errno == EBADF) {
                return bytes;
            }
        } else if (stat.cbInQue == 0) {
            if (WaitOutcome(handle).ok) {
                continue;
            }
        } else {
            const Outcome read = ReadOutcome(handle, 4999);
            bytes.insert(bytes.end(), read.bytes.begin(), read.bytes.end());
            count.Set(bytes.size());
            if (read.ok) {
                continue;
            }
        }
        std::this_thread::sleep_for(kBackOff); // the receiver's back-off after a failed call
    }
}

// Sends one byte after another, with a pause between them, until the handle is closed; returns
// how many went out.
std::size_t SendUntilClosed(HANDLE handle) {
    std::size_t sent = 0;
    for (;;) {
        if (WriteByte(handle, 0x02)) {
            ++sent;
        } else if (errno == EBADF) {
            return sent;
        }
        std::this_thread::sleep_for(kBackOff); // the sender's own pace
    }
}

struct CloseMoment {
    const char* name;
    bool deviceBack;
};

class ReconnectCloseTest : public ReconnectTest,
                           public ::testing::WithParamInterface<CloseMoment> {};

TEST_P(ReconnectCloseTest, CallsOnOtherThreadsGoOnThroughTheLossAndEndWithTheClose) {
    COMMTIMEOUTS timeouts{50, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(handle, &timeouts));
    const HANDLE port = handle;
    ReceivedCount received;
    auto receiver = std::async(std::launch::async,
                               [port, &received] { return ReceiveUntilClosed(port, received); });
    auto sender = std::async(std::launch::async, [port] { return SendUntilClosed(port); });
    device->Write({0x10});
    ASSERT_TRUE(received.WaitFor(1));

    Unplug();
    if (GetParam().deviceBack) {
        PlugInNew();
        // What the device sends before the handle has opened it again is not for this handle.
        EXPECT_FALSE(device->ReadAvailable(kPickUpLimit).empty()) << "the sender reaches it";
        device->Write({0x11});
        ASSERT_TRUE(received.WaitFor(2));
    } else {
        // The calls go on failing over several of the handle's reopen attempts: that time is
        // what the case is about.
        std::this_thread::sleep_for(kSeveralAttempts);
    }

    EXPECT_TRUE(CloseHandle(port));
    handle = INVALID_HANDLE_VALUE;
    ASSERT_EQ(receiver.wait_for(kHangLimit), std::future_status::ready);
    ASSERT_EQ(sender.wait_for(kHangLimit), std::future_status::ready);
    EXPECT_EQ(receiver.get(), GetParam().deviceBack ? (Bytes{0x10, 0x11}) : Bytes{0x10});
    EXPECT_GT(sender.get(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Close, ReconnectCloseTest,
                         ::testing::Values(CloseMoment{"WhileLost", false},
                                           CloseMoment{"AfterTheDeviceCameBack", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
