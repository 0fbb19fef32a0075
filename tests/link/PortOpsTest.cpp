/*
 * Opens, writes to and closes a serial port that is really a pseudo-terminal, with the test
 * playing the device at the other end. No receiver runs here, so a test can read the port itself
 * with ReadFile. Most tests open into the global PortHandle, which the fixture sets to 0
 * beforehand and closes afterwards if it holds anything but 0 or INVALID_HANDLE_VALUE. A test that
 * leaves a made-up or already closed value there therefore puts 0 back before it ends.
 */
#include "PortOps.h"
#include "LinkTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

class PortOpsTest : public LinkTest {};

// Holds the pty open from a child process until the child is killed.
class OtherProcessHolding {
public:
    // Returns only once the child has tried to open the port and said so through the pipe, so a
    // test never races with the child's open.
    explicit OtherProcessHolding(const std::string& Path) {
        int ready[2];
        if (pipe(ready) != 0)
            throw std::runtime_error("pipe");
        child = fork();
        if (child == 0) {
            HANDLE held = CreateFileA(Path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
            const char opened = held != INVALID_HANDLE_VALUE ? 'y' : 'n';
            (void)!write(ready[1], &opened, 1);
            // The handle stays open for as long as the child sleeps here.
            pause();
            _exit(0);
        }
        // With the parent's copy of the write end closed, a child that dies early makes the read
        // below return end of file; opened then stays 'n' and the constructor throws instead of
        // hanging.
        close(ready[1]);
        char opened = 'n';
        (void)!read(ready[0], &opened, 1);
        close(ready[0]);
        if (opened != 'y')
            throw std::runtime_error("the other process could not open the port");
    }
    ~OtherProcessHolding() {
        // SIGKILL ends the child wherever it is, and the kernel closes its handle. Waiting for it
        // leaves no zombie and means the port has been let go when the destructor returns.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }

private:
    pid_t child = -1;
};

} // namespace

TEST_F(PortOpsTest, OpensAFreePortWithTheInterByteTimeoutAndBoundedReadsAndWrites) {
    ASSERT_EQ(OpenPort(PortHandle, device.SlavePath().c_str(), "9600,n,8,1"), 1);
    COMMTIMEOUTS timeouts{};
    ASSERT_TRUE(GetCommTimeouts(PortHandle, &timeouts));
    EXPECT_EQ(timeouts.ReadIntervalTimeout, 50u);
    // Win32 bounds a transfer by multiplier times bytes asked for plus the constant. With a
    // multiplier of 0 the bound is the same for every size: a read of 4999 bytes gets 0 * 4999 +
    // 50 = 50 ms.
    EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 50u) << "a batch ends 50 ms after its first byte";
    EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, 200u) << "a byte that cannot go out fails";
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ASSERT_TRUE(GetCommState(PortHandle, &dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u);
}

TEST_F(PortOpsTest, FailsOnANameNoDeviceHasAnEmptyNameAndAHeldPort) {
    // Matters only for the third name, the fixture's own device, which would open if it were not
    // held.
    OtherProcessHolding holder(device.SlavePath());
    for (const char* name : {"/dev/ba-console-no-such-device", "", device.SlavePath().c_str()}) {
        // Cleared in each round, so that the INVALID_HANDLE_VALUE expected below comes from this
        // call and not from the one before.
        PortHandle = 0;
        EXPECT_EQ(OpenPort(PortHandle, name, "9600,n,8,1"), 0) << "'" << name << "'";
        EXPECT_EQ(PortHandle, INVALID_HANDLE_VALUE);
    }
}

TEST_F(PortOpsTest, AnOpenHandleGivesTwoWithoutTouchingTheDevice) {
    // A made-up value that no open returned: OpenPort has only to see that it is neither 0 nor
    // INVALID_HANDLE_VALUE.
    const HANDLE held = reinterpret_cast<HANDLE>(0x1234);
    PortHandle = held;
    EXPECT_EQ(OpenPort(PortHandle, device.SlavePath().c_str(), "9600,n,8,1"), 2);
    EXPECT_EQ(PortHandle, held);
    // The device was not opened: it is still free for anyone else.
    HANDLE other = CreateFileA(device.SlavePath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(other, INVALID_HANDLE_VALUE);
    CloseHandle(other);
    // Otherwise TearDown would pass the made-up value to CloseHandle.
    PortHandle = 0;
}

TEST_F(PortOpsTest, AFailedOpenCanBeTriedAgain) {
    EXPECT_EQ(OpenPort(PortHandle, "/dev/ba-console-no-such-device", "9600,n,8,1"), 0);
    // PortHandle is INVALID_HANDLE_VALUE after the failure above. That counts as not open, so the
    // result is 1 and not the 2 given for a handle in use.
    EXPECT_EQ(OpenPort(PortHandle, device.SlavePath().c_str(), "9600,n,8,1"), 1);
    EXPECT_NE(PortHandle, INVALID_HANDLE_VALUE);
}

TEST_F(PortOpsTest, SettingsThatDoNotParseStillOpenThePort) {
    EXPECT_EQ(OpenPort(PortHandle, device.SlavePath().c_str(), "fast please"), 1);
    // The top bit is set, so the byte comes through unchanged only if the line carries all eight
    // bits.
    device.Write({0x80});
    std::uint8_t byte = 0;
    DWORD count = 0;
    ASSERT_TRUE(ReadFile(PortHandle, &byte, 1, &count, nullptr));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(byte, 0x80);
}

TEST_F(PortOpsTest, OpeningDropsWhatReachedThePortBeforeIt) {
    device.Write({0x80, 0x81, 0x4F});
    ASSERT_EQ(OpenPort(PortHandle, device.SlavePath().c_str(), "9600,n,8,1"), 1);
    device.Write({0x8F});
    // Room for all four bytes written, so any of the first three that survived the open would show
    // up beside 0x8F.
    std::uint8_t bytes[4] = {};
    DWORD count = 0;
    ASSERT_TRUE(ReadFile(PortHandle, bytes, 4, &count, nullptr));
    EXPECT_EQ(Bytes(bytes, bytes + count), Bytes{0x8F});
}

TEST_F(PortOpsTest, SendBytesWritesThemInOrderAndKeepsTheLastInTheBuffer) {
    ASSERT_EQ(OpenPort(PortHandle, device.SlavePath().c_str(), "9600,n,8,1"), 1);
    const Bytes answers{0x02, 0x0F, 0x5E};
    EXPECT_TRUE(SendBytes(answers.data(), 3));
    EXPECT_EQ(TxByte, 0x5E);
    EXPECT_EQ(device.ReadExactly(3, 2s), answers);
    // Waits a little longer to show that no byte was sent twice.
    EXPECT_TRUE(device.ReadAvailable(100ms).empty());
}

TEST_F(PortOpsTest, ASendThatTheDeviceHoldsOffFailsWithinItsBound) {
    // Under XON/XOFF the device's XOFF stops the line: the byte cannot go out. The line takes what
    // comes in order, so once the byte after the XOFF has been delivered the line has stopped.
    ASSERT_EQ(OpenPort(PortHandle, device.SlavePath().c_str(), "9600,n,8,1,x"), 1);
    // Without IXON the 0x13 below would be ordinary data, the line would not stop and the send
    // would succeed.
    ASSERT_TRUE(device.LineSettings().c_iflag & IXON);
    device.Write({0x13, 0x2F});
    device.WaitUntilDelivered();
    const auto start = std::chrono::steady_clock::now();
    const BYTE accept = 0x02;
    EXPECT_FALSE(SendBytes(&accept, 1));
    // A loose bound over the 200 ms write timeout, which leaves room for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // The buffer takes the byte before the outcome is known, so a failed send changes it too.
    EXPECT_EQ(TxByte, 0x02);
    EXPECT_TRUE(device.ReadAvailable(100ms).empty());
}

TEST_F(PortOpsTest, SendBytesFailsQuietlyOnAPortThatIsNotOpen) {
    struct Row {
        const char* state;
        HANDLE handle;
    };
    // Opened and closed again to get a value that was once valid; ClosePort leaves it in the
    // variable, so the third row differs from 0 and INVALID_HANDLE_VALUE.
    HANDLE closed = INVALID_HANDLE_VALUE;
    ASSERT_EQ(OpenPort(closed, device.SlavePath().c_str(), "9600,n,8,1"), 1);
    ClosePort(closed);
    for (const Row& row :
         {Row{"never opened", 0}, Row{"failed", INVALID_HANDLE_VALUE}, Row{"closed", closed}}) {
        PortHandle = row.handle;
        const BYTE accept = 0x02;
        EXPECT_FALSE(SendBytes(&accept, 1)) << row.state;
        EXPECT_EQ(TxByte, 0x02) << row.state;
        // Cleared so that the next row cannot pass on the 0x02 left by this one.
        TxByte = 0;
    }
    EXPECT_TRUE(device.ReadAvailable(100ms).empty());
    PortHandle = 0;
}

TEST_F(PortOpsTest, ClosingKeepsTheHandleValueAndFreesTheDevice) {
    ASSERT_EQ(OpenPort(PortHandle, device.SlavePath().c_str(), "9600,n,8,1"), 1);
    const HANDLE opened = PortHandle;
    EXPECT_TRUE(ClosePort(PortHandle));
    EXPECT_EQ(PortHandle, opened);
    // A second variable is needed, because PortHandle still holds the old value and OpenPort would
    // answer 2 for it.
    HANDLE again = INVALID_HANDLE_VALUE;
    EXPECT_EQ(OpenPort(again, device.SlavePath().c_str(), "9600,n,8,1"), 1);
    EXPECT_NE(again, opened) << "a handle value is never given out twice";
    ClosePort(again);
    HANDLE never = 0;
    EXPECT_FALSE(ClosePort(never));
    PortHandle = 0;
}

// Beside the result, the operator reads on standard error which port failed and why, and which
// settings the port did not take.
TEST_F(PortOpsTest, TellsOnStandardErrorWhatFailedAndWhy) {
    struct Row {
        std::string name;
        const char* settings;
        int result;
        std::string said;
    };
    const std::string port = device.SlavePath();
    // A name that cannot be opened gives 0, while settings that cannot be read or are refused give
    // 1 with a message. The empty name is shown as a pair of quotes so that the operator can see
    // it.
    const Row rows[] = {
        {"/dev/ttyUSB7", "9600,n,8,1", 0, "ba-console: /dev/ttyUSB7: No such file or directory\n"},
        {"", "9600,n,8,1", 0, "ba-console: \"\": No such file or directory\n"},
        {port, "9600,n,8,1", 1, ""},
        {port, "fast please", 1,
         "ba-console: " + port + ": settings \"fast please\" cannot be read\n"},
        // A pseudo-terminal always keeps 8 data bits and no parity.
        {port, "9600,e,7,1", 1,
         "ba-console: " + port + ": settings \"9600,e,7,1\" refused: Invalid argument\n"},
        {port, "baud=9600 dtr=hs", 1,
         "ba-console: " + port +
             ": settings \"baud=9600 dtr=hs\" refused: Operation not supported\n"},
    };
    for (const Row& row : rows) {
        HANDLE handle = 0;
        testing::internal::CaptureStderr();
        const int result = OpenPort(handle, row.name.c_str(), row.settings);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.said)
            << row.name << " " << row.settings;
        EXPECT_EQ(result, row.result) << row.name << " " << row.settings;
        // The rows share one device, so each successful open is closed before the next row tries
        // it.
        if (result == 1)
            ClosePort(handle);
    }
}

TEST_F(PortOpsTest, TellsOnStandardErrorThatAnotherProgramHoldsThePort) {
    // The holder's constructor throws unless its own open succeeded, so the refusal below can be
    // put down to the port being held.
    OtherProcessHolding holder(device.SlavePath());
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenPort(PortHandle, device.SlavePath().c_str(), "9600,n,8,1"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ba-console: " + device.SlavePath() + ": Device or resource busy\n");
}
