/*
 * Takes two port names from the environment, opens both ends and gives them the same line settings
 * and read bound before each test. Without names the test is skipped before a port is opened.
 * TearDown closes whatever handles the test leaves in FA and FB.
 */
#include "NullModem.h"

#include <cstdlib>

std::optional<std::pair<std::string, std::string>> NullModemPorts() {
    const char* names = std::getenv("BA_NULL_MODEM");
    if (names == nullptr) {
        return std::nullopt;
    }
    const std::string both = names;
    // "COM10 COM11" splits at the first blank; a single name counts as no null modem.
    const std::size_t blank = both.find(' ');
    if (blank == std::string::npos) {
        return std::nullopt;
    }
    return std::pair{both.substr(0, blank), both.substr(blank + 1)};
}

HANDLE OpenPort(const std::string& name) {
    return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

namespace {

void SetUpPort(HANDLE port, DWORD readBoundMs) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // Read first, because BuildCommDCBA changes only the settings its string covers.
    ASSERT_TRUE(GetCommState(port, &dcb)) << errno;
    ASSERT_TRUE(BuildCommDCBA("9600,n,8,1", &dcb));
    ASSERT_TRUE(SetCommState(port, &dcb)) << errno;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = readBoundMs;
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts)) << errno;
    // Bytes left over from an earlier test must not reach this one.
    ASSERT_TRUE(PurgeComm(port, PURGE_RXCLEAR)) << errno;
}

} // namespace

void NullModemTest::SetUp() {
    const auto ports = NullModemPorts();
    if (!ports) {
        GTEST_SKIP() << "no null modem: run the test under null_modem.py";
    }
    FNames[0] = ports->first;
    FNames[1] = ports->second;
    FA = OpenPort(FNames[0]);
    ASSERT_NE(FA, INVALID_HANDLE_VALUE) << FNames[0] << ": errno " << errno;
    FB = OpenPort(FNames[1]);
    ASSERT_NE(FB, INVALID_HANDLE_VALUE) << FNames[1] << ": errno " << errno;
    SetUpPort(FA, kReadBoundMs);
    SetUpPort(FB, kReadBoundMs);
}

void NullModemTest::TearDown() {
    for (HANDLE port : {FA, FB}) {
        // A skipped or failed SetUp still leads here, with unopened ports at this value.
        if (port != INVALID_HANDLE_VALUE) {
            CloseHandle(port);
        }
    }
}

std::string NullModemTest::ReadUpTo(HANDLE port, std::size_t count) {
    std::string got;
    char buffer[512];
    while (got.size() < count) {
        DWORD read = 0;
        // Never asks beyond count, so later bytes stay queued: 600 is read as 512, then 88.
        const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, count - got.size()));
        if (!ReadFile(port, buffer, wanted, &read, nullptr) || read == 0) {
            break;
        }
        got.append(buffer, read);
    }
    return got;
}
