// Every call refuses a handle that is not open with EBADF, and an open handle's bad arguments
// with EINVAL, before it touches the device.
#include "NullModem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

namespace {

// A call with all arguments but the handle already fixed, so that one test body can run every row
// of a table.
struct TCallRow {
    const char* Name;
    std::function<BOOL(HANDLE)> Call;
};

// The rows that use this need only a pointer that is not null. The storage is static, so the
// pointer stays valid after the return.
OVERLAPPED* SomeOverlapped() {
    static char record[64];
    return reinterpret_cast<OVERLAPPED*>(record);
}

// Arguments shared by the rows of both tables. They lie at namespace scope so that the lambdas can
// use them without capturing; the tests check results and errno, not what the calls leave here.
BYTE Buffer[16];
DWORD Count;
DWORD Events;
DCB State{};
COMMTIMEOUTS Timeouts{};
COMSTAT Status{};

// No row passes null for a required buffer or record, so that the refusal is put down to the
// handle and not to a missing argument.
const TCallRow EveryCall[] = {
    {"CloseHandle", [](HANDLE h) { return CloseHandle(h); }},
    {"GetCommState", [](HANDLE h) { return GetCommState(h, &State); }},
    {"SetCommState", [](HANDLE h) { return SetCommState(h, &State); }},
    {"GetCommTimeouts", [](HANDLE h) { return GetCommTimeouts(h, &Timeouts); }},
    {"SetCommTimeouts", [](HANDLE h) { return SetCommTimeouts(h, &Timeouts); }},
    {"ReadFile", [](HANDLE h) { return ReadFile(h, Buffer, sizeof Buffer, &Count, nullptr); }},
    {"WriteFile", [](HANDLE h) { return WriteFile(h, Buffer, sizeof Buffer, &Count, nullptr); }},
    {"ClearCommError", [](HANDLE h) { return ClearCommError(h, &Count, &Status); }},
    {"SetCommMask", [](HANDLE h) { return SetCommMask(h, EV_RXCHAR); }},
    {"GetCommMask", [](HANDLE h) { return GetCommMask(h, &Events); }},
    {"WaitCommEvent", [](HANDLE h) { return WaitCommEvent(h, &Events, nullptr); }},
    {"PurgeComm", [](HANDLE h) { return PurgeComm(h, PURGE_RXCLEAR); }},
};

// Handles that are not open: none, the failure value, one never given out, and (with a null
// modem) one that was open and has been closed.
std::vector<HANDLE> HandlesNotOpen() {
    // These three need no device, so the test still checks them when the run has no null modem.
    std::vector<HANDLE> handles{nullptr, INVALID_HANDLE_VALUE,
                                reinterpret_cast<HANDLE>(0x7fff1234)};
    if (const auto ports = NullModemPorts()) {
        // The handle must have been open and then closed before it joins the list: a value that
        // once named a port has to be refused like one that never did.
        const HANDLE closed = OpenPort(ports->first);
        EXPECT_NE(closed, INVALID_HANDLE_VALUE) << errno;
        EXPECT_TRUE(CloseHandle(closed));
        handles.push_back(closed);
    }
    return handles;
}

class HandleNotOpenTest : public ::testing::TestWithParam<TCallRow> {};

TEST_P(HandleNotOpenTest, FailsWithEbadf) {
    for (const HANDLE handle : HandlesNotOpen()) {
        // Cleared for each handle, or the EBADF of the one before could pass for this one's.
        errno = 0;
        EXPECT_FALSE(GetParam().Call(handle)) << handle;
        EXPECT_EQ(errno, EBADF) << handle;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCall, HandleNotOpenTest, ::testing::ValuesIn(EveryCall),
                         [](const auto& info) { return std::string(info.param.Name); });

// Rows for a handle that is open: a missing pointer, an OVERLAPPED record, or a mask or flag with
// an extra bit. The empty mask row first sets mask 0, which has to succeed, so that the EINVAL
// comes from the wait that follows it; a wait for no event could not end by one.
const TCallRow BadArguments[] = {
    {"GetCommStateWithoutDcb", [](HANDLE h) { return GetCommState(h, nullptr); }},
    {"SetCommStateWithoutDcb", [](HANDLE h) { return SetCommState(h, nullptr); }},
    {"GetCommTimeoutsWithoutRecord", [](HANDLE h) { return GetCommTimeouts(h, nullptr); }},
    {"SetCommTimeoutsWithoutRecord", [](HANDLE h) { return SetCommTimeouts(h, nullptr); }},
    {"ReadFileWithoutCount",
     [](HANDLE h) { return ReadFile(h, Buffer, sizeof Buffer, nullptr, nullptr); }},
    {"ReadFileWithoutBuffer", [](HANDLE h) { return ReadFile(h, nullptr, 4, &Count, nullptr); }},
    {"ReadFileOverlapped",
     [](HANDLE h) { return ReadFile(h, Buffer, sizeof Buffer, &Count, SomeOverlapped()); }},
    {"WriteFileWithoutCount",
     [](HANDLE h) { return WriteFile(h, Buffer, sizeof Buffer, nullptr, nullptr); }},
    {"WriteFileWithoutBuffer", [](HANDLE h) { return WriteFile(h, nullptr, 4, &Count, nullptr); }},
    {"WriteFileOverlapped",
     [](HANDLE h) { return WriteFile(h, Buffer, sizeof Buffer, &Count, SomeOverlapped()); }},
    {"SetCommMaskOtherEvents", [](HANDLE h) { return SetCommMask(h, EV_RXCHAR | 0x0004); }},
    {"GetCommMaskWithoutMask", [](HANDLE h) { return GetCommMask(h, nullptr); }},
    {"WaitCommEventWithoutMask", [](HANDLE h) { return WaitCommEvent(h, nullptr, nullptr); }},
    {"WaitCommEventOverlapped",
     [](HANDLE h) { return WaitCommEvent(h, &Events, SomeOverlapped()); }},
    {"WaitCommEventOnAnEmptyMask",
     [](HANDLE h) { return SetCommMask(h, 0) && WaitCommEvent(h, &Events, nullptr); }},
    {"PurgeCommUnknownFlag", [](HANDLE h) { return PurgeComm(h, PURGE_RXCLEAR | 0x0010); }},
};

// The fixture supplies the open ports FA and FB, and skips these rows when there is no null modem.
class BadArgumentTest : public NullModemTest, public ::testing::WithParamInterface<TCallRow> {};

TEST_P(BadArgumentTest, FailsWithEinvalAndLeavesThePortWorking) {
    // Opening and setting up the ports may have left a value in errno, so it is cleared just
    // before the call.
    errno = 0;
    EXPECT_FALSE(GetParam().Call(FA));
    EXPECT_EQ(errno, EINVAL);
    // After the refusal two bytes must still cross from FA to FB. Were they lost, the fixture's
    // read timeout would end ReadUpTo with a shorter string and the comparison would fail.
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(FA, "ok", 2, &written, nullptr)) << errno;
    EXPECT_EQ(ReadUpTo(FB, 2), "ok");
}

INSTANTIATE_TEST_SUITE_P(OpenPort, BadArgumentTest, ::testing::ValuesIn(BadArguments),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
