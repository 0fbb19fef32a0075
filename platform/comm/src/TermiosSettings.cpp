#include "TermiosSettings.h"

#include <cerrno>

namespace {

struct SpeedPair {
    DWORD baud;
    speed_t speed;
};

// Only the speeds that have a termios constant: termios2's arbitrary rates are not used. 0 is
// no speed here, since termios reads B0 as "hang the line up".
constexpr SpeedPair kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

bool InRange(const DCB& dcb) {
    const bool softwareFlow = dcb.fOutX || dcb.fInX;
    return SpeedForBaud(dcb.BaudRate) && dcb.ByteSize >= 5 && dcb.ByteSize <= 8 &&
           dcb.Parity <= SPACEPARITY && dcb.StopBits <= TWOSTOPBITS &&
           !(softwareFlow && dcb.XonChar == dcb.XoffChar);
}

// Linux has no DSR flow control or DSR-gated input, cannot drive DTR as a handshake line nor
// toggle RTS around writes through termios, and cannot drop NULs or replace bad bytes.
bool SupportedOnLinux(const DCB& dcb) {
    return !dcb.fOutxDsrFlow && !dcb.fDsrSensitivity && dcb.fDtrControl != DTR_CONTROL_HANDSHAKE &&
           dcb.fRtsControl != RTS_CONTROL_TOGGLE && !dcb.fNull && !dcb.fErrorChar;
}

tcflag_t DataBitsFlag(BYTE byteSize) {
    switch (byteSize) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

BYTE DataBitsOf(tcflag_t cflag) {
    switch (cflag & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    default:
        return 8;
    }
}

// Mark and space parity are "stick" parity (CMSPAR): PARODD then picks mark.
tcflag_t ParityFlags(BYTE parity) {
    switch (parity) {
    case ODDPARITY:
        return PARENB | PARODD;
    case EVENPARITY:
        return PARENB;
    case MARKPARITY:
        return PARENB | CMSPAR | PARODD;
    case SPACEPARITY:
        return PARENB | CMSPAR;
    default:
        return 0;
    }
}

BYTE ParityOf(tcflag_t cflag) {
    if (!(cflag & PARENB)) {
        return NOPARITY;
    }
    const bool odd = cflag & PARODD;
    if (cflag & CMSPAR) {
        return odd ? MARKPARITY : SPACEPARITY;
    }
    return odd ? ODDPARITY : EVENPARITY;
}

// Linux knows only one or two stop bits. A UART sends 1.5 when told two at 5 data bits, so a
// requested 1.5 is applied as two and reported back as it was asked.
BYTE StopBitsOf(tcflag_t cflag, BYTE last) {
    if (!(cflag & CSTOPB)) {
        return ONESTOPBIT;
    }
    return last == ONE5STOPBITS ? ONE5STOPBITS : TWOSTOPBITS;
}

} // namespace

std::optional<DWORD> BaudForSpeed(speed_t speed) {
    for (const SpeedPair& pair : kSpeeds) {
        if (pair.speed == speed) {
            return pair.baud;
        }
    }
    return std::nullopt;
}

std::optional<speed_t> SpeedForBaud(DWORD baud) {
    for (const SpeedPair& pair : kSpeeds) {
        if (pair.baud == baud) {
            return pair.speed;
        }
    }
    return std::nullopt;
}

void MakeRaw(termios& settings) {
    cfmakeraw(&settings);
    // CLOCAL: the port works whatever the modem status lines say. CREAD: the receiver is on.
    settings.c_cflag |= CLOCAL | CREAD;
    // With VMIN 0 an empty non-blocking read would return 0, which is how a hang-up looks; with
    // VMIN 1 it fails with EAGAIN instead. All waiting is done with poll(), never with VTIME.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
}

int TermiosFromDcb(const DCB& dcb, termios& settings) {
    if (!InRange(dcb)) {
        return EINVAL;
    }
    if (!SupportedOnLinux(dcb)) {
        return ENOTSUP;
    }
    termios result = settings;
    MakeRaw(result);
    const speed_t speed = *SpeedForBaud(dcb.BaudRate);
    cfsetispeed(&result, speed);
    cfsetospeed(&result, speed);

    result.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    result.c_cflag |= DataBitsFlag(dcb.ByteSize) | ParityFlags(dcb.Parity);
    if (dcb.StopBits != ONESTOPBIT) {
        result.c_cflag |= CSTOPB;
    }
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) {
        result.c_cflag |= CRTSCTS;
    }

    // cfmakeraw leaves INPCK and IXOFF as they were.
    result.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
    if (dcb.fParity && dcb.Parity != NOPARITY) {
        result.c_iflag |= INPCK;
    }
    if (dcb.fOutX) {
        result.c_iflag |= IXON;
    }
    if (dcb.fInX) {
        result.c_iflag |= IXOFF;
    }
    result.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    result.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);

    settings = result;
    return 0;
}

bool HoldsLineSettings(const termios& asked, const termios& held) {
    constexpr tcflag_t kLine = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    constexpr tcflag_t kInput = INPCK | IXON | IXOFF;
    return cfgetospeed(&asked) == cfgetospeed(&held) && cfgetispeed(&asked) == cfgetispeed(&held) &&
           (asked.c_cflag & kLine) == (held.c_cflag & kLine) &&
           (asked.c_iflag & kInput) == (held.c_iflag & kInput);
}

DCB DcbFromTermios(const termios& settings, const DCB& last) {
    DCB dcb = last;
    dcb.fBinary = 1;
    if (const auto baud = BaudForSpeed(cfgetospeed(&settings))) {
        dcb.BaudRate = *baud;
    }
    dcb.ByteSize = DataBitsOf(settings.c_cflag);
    dcb.Parity = ParityOf(settings.c_cflag);
    dcb.fParity = (settings.c_iflag & INPCK) ? 1 : 0;
    dcb.StopBits = StopBitsOf(settings.c_cflag, last.StopBits);

    const bool hardwareFlow = settings.c_cflag & CRTSCTS;
    dcb.fOutxCtsFlow = hardwareFlow ? 1 : 0;
    if (hardwareFlow) {
        dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    } else if (last.fRtsControl == RTS_CONTROL_HANDSHAKE) {
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
    }
    dcb.fOutX = (settings.c_iflag & IXON) ? 1 : 0;
    dcb.fInX = (settings.c_iflag & IXOFF) ? 1 : 0;
    dcb.XonChar = static_cast<char>(settings.c_cc[VSTART]);
    dcb.XoffChar = static_cast<char>(settings.c_cc[VSTOP]);
    return dcb;
}
