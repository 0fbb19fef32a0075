// Win32-shaped serial port calls over POSIX termios (over kernel32 on Windows: see "Windows").
//
// This is the one public header of the serial layer. It offers the part of the Win32
// communications API that the console's link uses, with the same names, records and results,
// so that the link reads as it would against the original platform.
//
// Errors: every call returns FALSE (or INVALID_HANDLE_VALUE for CreateFileA) on failure and leaves
// the reason in errno (EBADF for a handle that is not open, EINVAL for an argument out of range,
// ECANCELED for a wait or transfer ended by another thread, EIO for a device that failed);
// nothing is thrown and nothing is printed. Calls on 0, INVALID_HANDLE_VALUE
// or a handle that was closed fail at once without touching any file. A HANDLE value is never
// reused, so a thread that still holds a closed handle can only ever get failures from it.
//
// Device loss: once the device hangs up (the kernel reports POLLHUP, or a read returns 0 or EIO),
// the handle counts it as lost. From then on every call that needs the device (ReadFile,
// WriteFile, WaitCommEvent, ClearCommError, GetCommState, SetCommState, PurgeComm with a clear
// flag) fails at once with EIO; none blocks, not even WaitCommEvent, so a caller that loops on
// them must back off rather than retry at once. The timeouts and the event mask can still be
// read and set, and PURGE_RXABORT, PURGE_TXABORT and CloseHandle work as on a live port.
//
// Reconnecting: while the device is lost, one of those calls opens the handle's device path
// again, no more than once every 200 ms, exclusively as CreateFileA does. When the device is
// back (a USB adapter plugged in again, a link re-created to a new pseudo-terminal) that call
// and every later one use it, on the same handle, with the last DCB that SetCommState applied
// (or the first device's own settings) and the timeouts and event mask unchanged; a caller that
// backs off and retries picks it up within about a second. An open that fails (no such device
// yet, another process holds it, no permission) leaves the handle lost until a later attempt.
// What the device's driver had received before it was opened again is discarded before any call
// uses it: those bytes belong to no exchange with this handle, so the first read after a reconnect
// returns only what the device sent since. (CreateFileA keeps what is queued: a caller that wants
// a clean start purges with PURGE_RXCLEAR.)
// A pseudo-terminal opened by its own /dev/pts/N path never comes back: its number stays taken
// while the handle is open, so that the handle cannot take over another program's terminal.
//
// Threads: a handle may be used from several threads at once, as a synchronous Win32 handle can:
// one thread may wait or read while another writes, sets the mask, purges or closes. SetCommMask,
// PurgeComm(PURGE_RXABORT) and CloseHandle wake every thread blocked in WaitCommEvent or ReadFile
// on that handle; CloseHandle returns only once no other call is still using the descriptor. A
// call keeps the descriptor it began with until it returns: a device reopened meanwhile serves
// the calls that begin after it, and the lost one is closed once no call uses it any more.
//
// Windows: the same declarations are implemented over kernel32 (platform/comm/win32), so the link
// runs unchanged; what differs is what Windows itself does. "COMn" is opened as "\\.\COMn" (so
// COM10 and up open too), any other name as Windows takes it; a port that another program holds
// fails with EBUSY (Windows says "access denied"), a file that is no serial port with ENOTTY. The
// device is opened for overlapped I/O, so a wait or read on one thread never holds up a write,
// SetCommMask, PurgeComm or CloseHandle on another; SetCommMask, the aborts and CloseHandle end
// the blocked calls by cancelling their operation (ECANCELED). The timeouts are handed to the
// driver, which applies them as Windows does: the write timeout counts from the start of the
// write, a read with MAXDWORD interval and zero totals never waits. SetCommState, BuildCommDCBA
// and QueryDosDeviceA are Windows' own: the driver decides which DCB it takes (no ENOTSUP), the
// strings are read by kernel32's rules, and a COM port's device is a Windows device name such as
// "\Device\Serial0". ClearCommError reports the driver's line errors. A wait that the driver
// ends with none of the mask's events (or aborted, though no call of this layer ended it) is not
// reported: it is waited again after a pause of 1 ms growing to 20 ms. The device counts as lost
// when a call fails with a device error (ERROR_DEVICE_NOT_CONNECTED, ERROR_BAD_COMMAND,
// ERROR_GEN_FAILURE, "access denied" on an open port...) and is reopened as on Linux.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LPCSTR = const char*;
using LPSTR = char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPDWORD = DWORD*;

// An opaque port handle: never a pointer, never reused for another port.
using HANDLE = void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD OPEN_EXISTING = 3;

constexpr DWORD MAXDWORD = 0xFFFFFFFF;

// Event mask bits (SetCommMask, WaitCommEvent).
constexpr DWORD EV_RXCHAR = 0x0001;

// PurgeComm flags.
constexpr DWORD PURGE_TXABORT = 0x0001;
constexpr DWORD PURGE_RXABORT = 0x0002;
constexpr DWORD PURGE_TXCLEAR = 0x0004;
constexpr DWORD PURGE_RXCLEAR = 0x0008;

// DCB.Parity
constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE MARKPARITY = 3;
constexpr BYTE SPACEPARITY = 4;

// DCB.StopBits
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE ONE5STOPBITS = 1;
constexpr BYTE TWOSTOPBITS = 2;

// DCB.fDtrControl
constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;

// DCB.fRtsControl
constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_TOGGLE = 3;

struct SECURITY_ATTRIBUTES;
struct OVERLAPPED;

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};

// The device-control block, laid out as on Win32 (28 bytes).
struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
static_assert(sizeof(DCB) == 28, "DCB must keep its Win32 size");

struct COMSTAT {
    DWORD fCtsHold : 1;
    DWORD fDsrHold : 1;
    DWORD fRlsdHold : 1;
    DWORD fXoffHold : 1;
    DWORD fXoffSent : 1;
    DWORD fEof : 1;
    DWORD fTxim : 1;
    DWORD fReserved : 25;
    DWORD cbInQue;
    DWORD cbOutQue;
};

// Opens a serial device for exclusive, synchronous use. "COMn" (any case, optionally behind
// "\\.\") names /dev/ttyS<n-1>; any other name is a device path. Only OPEN_EXISTING with read and
// write access, share mode 0 and flags 0 is supported. A device that another handle or process
// holds fails with EBUSY. A new handle has all timeouts 0 and an event mask of 0.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   SECURITY_ATTRIBUTES* lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);

BOOL CloseHandle(HANDLE hObject);

// The device that a DOS device name stands for, as a list of one path: "COMn" (any case) gives
// "/dev/ttyS<n-1>" followed by two NULs. Returns the characters stored, NULs included; 0 with
// ENOENT for a name that is no COM port (a path names itself), EINVAL when ucchMax is too small.
DWORD QueryDosDeviceA(LPCSTR lpDeviceName, LPSTR lpTargetPath, DWORD ucchMax);

BOOL GetCommTimeouts(HANDLE hFile, COMMTIMEOUTS* lpCommTimeouts);
BOOL SetCommTimeouts(HANDLE hFile, COMMTIMEOUTS* lpCommTimeouts);

// Reports the line settings as the device holds them; DCBlength keeps the caller's value.
BOOL GetCommState(HANDLE hFile, DCB* lpDCB);
// Applies the DCB whole or not at all. A speed the device cannot run (0, a rate without a termios
// constant, or one the device does not keep) and any other value out of range fail with EINVAL;
// what Linux cannot do (DSR flow control or sensitivity, DTR handshake, RTS toggle, fNull,
// fErrorChar) fails with ENOTSUP. A failure leaves the DCB, the line and what GetCommState
// reports as they were. Stop bits 1.5 are sent as 2. fBinary is taken as set.
BOOL SetCommState(HANDLE hFile, DCB* lpDCB);

// Parses a settings string of the Windows "mode" command, in any case, into lpDCB, by the Windows
// rules (a blank is a space):
// - an optional "COMn" (n not 0), with blanks and a colon after it, each optional;
// - the positional form "baud[,parity[,data[,stop[,x|p]]]]", with blanks around any field or
//   comma; it sets all the flow control fields (fOutX, fInX, fOutxCtsFlow, fOutxDsrFlow,
//   fDtrControl, fRtsControl): XON/XOFF for "x", the DSR/CTS and DTR/RTS handshakes for "p",
//   none without either;
// - or the keyword form "baud=b parity=p data=d stop=s" with xon=, octs=, odsr=, idsr= (on, off),
//   dtr= (on, off, hs), rts= (on, off, hs, tg) and to= (on, off; no effect on a DCB), separated
//   by blanks, none before the first keyword nor beside "="; a string without "stop=" sets one
//   stop bit, two at 110 baud.
// Any decimal speed is taken as written, 0 included; 11, 15, 30, 60, 12, 24, 48, 96 and 19 stand
// for 110 to 19200. Only the fields that the string sets change (a positional 110 baud without a
// stop field also sets two stop bits); fParity, fBinary, the limits and the special characters
// never do. A string that does not parse fails with EINVAL and leaves lpDCB as it was.
BOOL BuildCommDCBA(LPCSTR lpDef, DCB* lpDCB);

// Writes all the bytes and returns once they have left the driver's output queue, waiting while
// the queue is full or flow control holds the line (a driver that does not count its queue, as a
// pseudo-terminal's, counts them as gone at once). The write total timeout (multiplier * count +
// constant, when not 0) bounds the whole call, counted from the moment it first has to wait;
// without one it waits for as long as it takes. Once the timeout has passed, what is still
// queued is discarded, so no byte of the write leaves later, and it fails with ETIMEDOUT. Fails
// with ECANCELED on PurgeComm(PURGE_TXABORT) or CloseHandle, and with EIO when the device hangs
// up. *lpNumberOfBytesWritten always tells how many bytes went out: those handed to the driver,
// less those it still held when the write last looked at its queue.
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, OVERLAPPED* lpOverlapped);

// Reads up to nNumberOfBytesToRead bytes under the handle's COMMTIMEOUTS: with a
// ReadIntervalTimeout it waits for the first byte, then returns once that many milliseconds pass
// between two bytes; a total timeout (multiplier * count + constant, when not 0) ends it in any
// case; MAXDWORD interval with zero totals returns at once with what is queued, and with a
// MAXDWORD multiplier and a constant it returns with the first data or after the constant.
// Timeouts are success. Fails with ECANCELED on PurgeComm(PURGE_RXABORT) or CloseHandle, and
// with EIO when the device hung up before any byte of this call arrived.
// *lpNumberOfBytesRead always tells how many bytes were placed in the buffer.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, OVERLAPPED* lpOverlapped);

// Reports the number of received bytes queued in the driver in lpStat->cbInQue (and of bytes
// not yet sent in cbOutQue, 0 where the driver does not count them). Line errors are not
// collected: *lpErrors is always 0. Either pointer may be null.
BOOL ClearCommError(HANDLE hFile, LPDWORD lpErrors, COMSTAT* lpStat);

// Only EV_RXCHAR (or 0) is offered; other bits fail with EINVAL. Every call ends the waits of
// WaitCommEvent on the handle.
BOOL SetCommMask(HANDLE hFile, DWORD dwEvtMask);
BOOL GetCommMask(HANDLE hFile, LPDWORD lpEvtMask);

// Blocks until an event of the mask occurs (EV_RXCHAR: input is queued). Fails when the mask is
// changed or cleared, the port is purged with PURGE_RXABORT or closed, or the device fails; fails
// at once with EINVAL when the mask is 0. Only synchronous waits (no OVERLAPPED).
BOOL WaitCommEvent(HANDLE hFile, LPDWORD lpEvtMask, OVERLAPPED* lpOverlapped);

// PURGE_RXABORT and PURGE_TXABORT end the reads (and event waits) and the writes in progress;
// PURGE_RXCLEAR and PURGE_TXCLEAR discard what the driver holds.
BOOL PurgeComm(HANDLE hFile, DWORD dwFlags);
