// The files of the layer on Windows: the wide calls, paths in UTF-8. A FIFO cannot hold an open
// there, so a regular file is opened plainly; a device or a pipe is refused by its type.
#include "SystemFile.h"

#include "WinApi.h"
#include "WinText.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The system's reason for the last failure, as one line of UTF-8.
String SystemFailure() {
    // Read before anything else, as a later system call may overwrite it.
    const DWORD error = GetLastError();
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast of a pointer
    // to the pointer. Inserts are ignored because no arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    String reason = length > 0 ? FromWide(text, length) : "error " + std::to_string(error);
    // Also right after a failure, when text is still null: LocalFree accepts that.
    LocalFree(text);
    // System messages end in a full stop and a line break; "Access is denied.\r\n" becomes "Access
    // is denied".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

const char* const NotRegular = "not a regular file";

HANDLE HandleOf(std::intptr_t Handle) {
    return reinterpret_cast<HANDLE>(Handle);
}

std::intptr_t Kept(HANDLE Handle) {
    return reinterpret_cast<std::intptr_t>(Handle);
}

// A file's pieces are handed over at most this much a call.
constexpr std::size_t MostPerCall = 1 << 30;

} // namespace

TSystemFile TSystemFile::OpenRegular(const String& FileName, std::uintmax_t& Size,
                                     String& Failure) {
    const std::wstring name = ToWide(FileName);
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    // Asked before opening, because a plain CreateFileW on a folder fails with a denied access,
    // which would hide the real reason.
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &attributes)) {
        Failure = SystemFailure();
        return {};
    }
    if (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        Failure = NotRegular;
        return {};
    }
    // Sharing everything lets other programs go on writing, renaming or deleting the file while it
    // is open here.
    TSystemFile file(Kept(CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    LARGE_INTEGER size{};
    if (!file.IsOpen())
        Failure = SystemFailure();
    else if (GetFileType(HandleOf(file.FHandle)) != FILE_TYPE_DISK)
        Failure = NotRegular;
    else if (!GetFileSizeEx(HandleOf(file.FHandle), &size))
        Failure = SystemFailure();
    else {
        // Size is set on success alone; every other branch sets Failure and returns a file that is
        // not open.
        Size = static_cast<std::uintmax_t>(size.QuadPart);
        return file;
    }
    return {};
}

TSystemFile TSystemFile::Create(const String& FileName) {
    // An existing file is emptied at once. Others may read it while it is open, but not write to
    // it.
    return TSystemFile(Kept(CreateFileW(ToWide(FileName).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

std::ptrdiff_t TSystemFile::Read(char* Data, std::size_t Size, String& Failure) {
    DWORD got = 0;
    // The cap keeps the cast to DWORD exact: 4 GiB would turn into 0, and a read of 0 bytes looks
    // like the end of the file. A caller may thus get less than it asked for.
    if (!ReadFile(HandleOf(FHandle), Data, static_cast<DWORD>(std::min(Size, MostPerCall)), &got,
                  nullptr)) {
        Failure = SystemFailure();
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

bool TSystemFile::Write(std::string_view Bytes, String& Failure) {
    // Goes on until all bytes are taken, so 2.5 GiB needs at least three calls. Empty input
    // succeeds without a call.
    while (!Bytes.empty()) {
        DWORD wrote = 0;
        if (!WriteFile(HandleOf(FHandle), Bytes.data(),
                       static_cast<DWORD>(std::min(Bytes.size(), MostPerCall)), &wrote, nullptr)) {
            Failure = SystemFailure();
            return false;
        }
        Bytes.remove_prefix(wrote);
    }
    return true;
}

bool TSystemFile::Close(String& Failure) {
    // The handle is marked closed before the outcome is known, so that even a failed close is not
    // tried again on the same handle.
    if (CloseHandle(HandleOf(std::exchange(FHandle, Closed))))
        return true;
    Failure = SystemFailure();
    return false;
}

String FullPathOf(const String& FileName) {
    const std::wstring name = ToWide(FileName);
    // Without a buffer the length returned includes the terminating null; the second call returns
    // it without. A path of 8 characters gives 9, then 8, so a copied count of length or more
    // means the path grew in between, and the name is returned as given.
    const DWORD length = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return FileName;
    std::wstring full(length, L'\0');
    const DWORD copied = GetFullPathNameW(name.c_str(), length, full.data(), nullptr);
    return copied == 0 || copied >= length ? FileName : FromWide(full.data(), copied);
}

// The program file's name without its folder and its ".exe".
String ProgramName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit is cut and the buffer's full size returned, so only a smaller
        // length is complete; otherwise the buffer doubles, from 260 to 520 and on. A failure
        // returns 0 and ends in an empty name.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(2 * path.size());
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(L'.');
    // Only the last suffix counts, in either case: "tool.v2.EXE" becomes "tool.v2", while
    // "tool.v2" stays whole.
    if (dot != std::wstring::npos && _wcsicmp(name.c_str() + dot, L".exe") == 0)
        name.resize(dot);
    return FromWide(name);
}
