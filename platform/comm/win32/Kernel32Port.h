// One serial device opened through kernel32 for overlapped I/O, as the calls of Comm.h use it.
// Neither windows.h nor Comm.h is included here: the files that implement Comm.h's calls and
// those that call kernel32 cannot include both (their records and typedefs clash), so records
// cross this interface as bytes of the Win32 layout that both sides check (RecordLayout.h).
// Every call returns false with errno set (LastError.h) when it fails.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TWatch;

class TKernel32Port {
public:
    // Opens `windowsName` (a name as CreateFileW takes it) for reading and writing, exclusively,
    // and checks that it is a serial device (ENOTTY when it is not). Another program's hold on
    // the port is EBUSY. Null when it fails.
    static std::unique_ptr<TKernel32Port> Open(const std::string& windowsName);
    ~TKernel32Port();
    TKernel32Port(const TKernel32Port&) = delete;
    TKernel32Port& operator=(const TKernel32Port&) = delete;

    bool GetState(void* dcb) const;
    bool SetState(const void* dcb);
    bool SetTimeouts(const void* timeouts);
    bool SetMask(std::uint32_t mask);
    // The driver's line errors and its COMSTAT.
    bool ClearError(std::uint32_t& errors, void* comstat);
    bool Purge(std::uint32_t flags);

    // The transfers and the event wait: each starts its overlapped operation and waits for it and
    // for the watch. A raised watch cancels the operation (CancelIoEx) and fails with ECANCELED;
    // `done` is what was moved before it ended. A timeout of the port's COMMTIMEOUTS is success.
    bool Read(void* buffer, std::uint32_t count, std::uint32_t& done, const TWatch& watch);
    bool Write(const void* buffer, std::uint32_t count, std::uint32_t& done, const TWatch& watch);
    // The events of the driver's wait, as it reports them (possibly none).
    bool WaitEvent(std::uint32_t& events, const TWatch& watch);

private:
    explicit TKernel32Port(void* file) : FFile(file) {}
    bool Finish(void* overlapped, std::uint32_t& done, const TWatch& watch);

    void* const FFile;
};

// kernel32's BuildCommDCBA into `dcb`, which changes only on success; EINVAL when it fails.
bool BuildDcb(const char* definition, void* dcb);
// kernel32's QueryDosDeviceA, its errors in errno.
std::uint32_t DosDeviceTarget(const char* name, char* target, std::uint32_t size);
