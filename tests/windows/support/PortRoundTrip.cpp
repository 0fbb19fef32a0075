// port-round-trip.exe PORT: opens the serial port PORT (for example \\.\COM2) at 9600 8N1,
// writes 0x80 and reads one byte within 10 s; exit code 0 when that byte is 0x02. It shows what
// wine carries between a COM port and the pseudo-terminal behind it, beneath the console.
#include <windows.h>

#include <cstdio>

int main(int Count, char** Arguments) {
    if (Count != 2) {
        std::fputs("usage: port-round-trip PORT\n", stderr);
        return 2;
    }
    HANDLE port = CreateFileA(Arguments[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        std::printf("open: error %lu\n", GetLastError());
        return 1;
    }
    DCB settings{};
    settings.DCBlength = sizeof settings;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadTotalTimeoutConstant = 10000;
    const bool set = GetCommState(port, &settings) && BuildCommDCBA("9600,n,8,1", &settings) &&
                     SetCommState(port, &settings) && SetCommTimeouts(port, &timeouts);
    const unsigned char sent = 0x80;
    unsigned char received = 0;
    DWORD written = 0;
    DWORD read = 0;
    const bool wrote = set && WriteFile(port, &sent, 1, &written, nullptr) && written == 1;
    const bool got = wrote && ReadFile(port, &received, 1, &read, nullptr) && read == 1;
    std::printf("settings %d, write %d, read %d: 0x%02X\n", set, wrote, got, received);
    CloseHandle(port);
    return got && received == 0x02 ? 0 : 1;
}
