// The Win32 layout of the serial records, which Comm.h's own DCB, COMMTIMEOUTS and COMSTAT share
// with windows.h's: each side checks its records here, so that they can cross Kernel32Port.h as
// bytes.
#pragma once

#include <array>
#include <bit>
#include <cstddef>

namespace record_layout {

// The byte that holds a DCB's fRtsControl (bits 12 and 13 of its flags), set to RTS_CONTROL_TOGGLE.
template <typename Dcb> constexpr unsigned char RtsControlByte() {
    Dcb dcb{};
    dcb.fRtsControl = 3;
    return std::bit_cast<std::array<unsigned char, sizeof(Dcb)>>(dcb)[9];
}

template <typename Dcb> constexpr bool IsWin32Dcb() {
    return sizeof(Dcb) == 28 && offsetof(Dcb, BaudRate) == 4 && offsetof(Dcb, wReserved) == 12 &&
           offsetof(Dcb, XonLim) == 14 && offsetof(Dcb, XoffLim) == 16 &&
           offsetof(Dcb, ByteSize) == 18 && offsetof(Dcb, Parity) == 19 &&
           offsetof(Dcb, StopBits) == 20 && offsetof(Dcb, XonChar) == 21 &&
           offsetof(Dcb, EvtChar) == 25 && offsetof(Dcb, wReserved1) == 26 &&
           RtsControlByte<Dcb>() == 0x30;
}

template <typename Timeouts> constexpr bool IsWin32Timeouts() {
    return sizeof(Timeouts) == 20 && offsetof(Timeouts, ReadIntervalTimeout) == 0 &&
           offsetof(Timeouts, ReadTotalTimeoutConstant) == 8 &&
           offsetof(Timeouts, WriteTotalTimeoutConstant) == 16;
}

template <typename Stat> constexpr bool IsWin32ComStat() {
    return sizeof(Stat) == 12 && offsetof(Stat, cbInQue) == 4 && offsetof(Stat, cbOutQue) == 8;
}

template <typename Dcb, typename Timeouts, typename Stat> constexpr bool IsWin32Layout() {
    return IsWin32Dcb<Dcb>() && IsWin32Timeouts<Timeouts>() && IsWin32ComStat<Stat>();
}

} // namespace record_layout
