// watch-program.exe COMMAND...: starts COMMAND under wine and reports on standard output, one
// UTF-8 line each, what a test on the Linux side needs to see of it:
//   window <title>         a top-level window of the program shows (a message box excepted)
//   box <title>\t<text>    a message box shows (its static text, id 0xFFFF); its button is then
//                          pressed, as the operator does
//   exit <code>            the program ended
// A line "close" on standard input closes the program's first window as its close box does (once
// it shows, when asked before);
// the end of standard input ends the program, so that a test that gives up leaves nothing running.
// A newline, a tab or a backslash in a title or a text is written as \n, \t or \\.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

constexpr UINT CloseAsked = WM_APP + 1;
constexpr UINT InputEnded = WM_APP + 2;
constexpr int MessageBoxTextId = 0xFFFF;

struct TWatch {
    DWORD ProcessId = 0;
    DWORD MainThread = 0;
    HWND FirstWindow = nullptr;
    bool CloseWanted = false; // asked before the first window showed
    std::set<HWND> Reported;
};

TWatch Watch;

std::string Utf8(const std::wstring& Text) {
    std::string out;
    for (const wchar_t c : Text) {
        if (c == L'\n' || c == L'\t' || c == L'\\') {
            out += '\\';
            out += c == L'\n' ? 'n' : c == L'\t' ? 't' : '\\';
            continue;
        }
        if (c == L'\r')
            continue;
        char bytes[8];
        const int n = WideCharToMultiByte(CP_UTF8, 0, &c, 1, bytes, sizeof bytes, nullptr, nullptr);
        out.append(bytes, static_cast<size_t>(n > 0 ? n : 0));
    }
    return out;
}

void Report(const std::string& Line) {
    std::fputs((Line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::wstring TextOf(HWND Window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(Window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND Window) {
    wchar_t name[64] = {};
    GetClassNameW(Window, name, 64);
    return name;
}

BOOL CALLBACK PressButton(HWND Child, LPARAM) {
    if (ClassOf(Child) != L"Button")
        return TRUE;
    PostMessageW(GetParent(Child), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Child), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Child));
    return FALSE;
}

void ReportBox(HWND Box) {
    HWND text = GetDlgItem(Box, MessageBoxTextId);
    Report("box " + Utf8(TextOf(Box)) + "\t" + Utf8(text ? TextOf(text) : L""));
    EnumChildWindows(Box, PressButton, 0);
}

// A window of the watched program that has just shown, reported once.
void Consider(HWND Window) {
    if (!IsWindowVisible(Window) || GetAncestor(Window, GA_ROOT) != Window ||
        Watch.Reported.count(Window))
        return;
    DWORD process = 0;
    GetWindowThreadProcessId(Window, &process);
    if (process != Watch.ProcessId)
        return;
    Watch.Reported.insert(Window);
    if (ClassOf(Window) == L"#32770") {
        ReportBox(Window);
        return;
    }
    Report("window " + Utf8(TextOf(Window)));
    if (Watch.FirstWindow)
        return;
    Watch.FirstWindow = Window;
    if (Watch.CloseWanted)
        PostMessageW(Window, WM_CLOSE, 0, 0);
}

BOOL CALLBACK ConsiderEach(HWND Window, LPARAM) {
    Consider(Window);
    return TRUE;
}

// Standard input, read on a thread of its own: each "close" and the end are posted to the main
// thread.
DWORD WINAPI ReadInput(void*) {
    char line[256];
    while (std::fgets(line, sizeof line, stdin))
        if (std::string(line).rfind("close", 0) == 0)
            PostThreadMessageW(Watch.MainThread, CloseAsked, 0, 0);
    PostThreadMessageW(Watch.MainThread, InputEnded, 0, 0);
    return 0;
}

// The command line after this program's own name.
const wchar_t* CommandTail() {
    const wchar_t* p = GetCommandLineW();
    const bool quoted = *p == L'"';
    p += quoted ? 1 : 0;
    while (*p && (quoted ? *p != L'"' : *p != L' ' && *p != L'\t'))
        ++p;
    p += *p == L'"' ? 1 : 0;
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

// Handles messages until the program ends, then gives its exit code. The program's windows are
// looked at every 50 ms: wine tells another process of a window's creation but not of its
// showing (a WinEvent hook gets EVENT_OBJECT_CREATE only).
DWORD WatchUntilEnd(HANDLE Process) {
    for (;;) {
        EnumWindows(ConsiderEach, 0);
        if (MsgWaitForMultipleObjects(1, &Process, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(Process, &code);
            return code;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == CloseAsked && Watch.FirstWindow)
                PostMessageW(Watch.FirstWindow, WM_CLOSE, 0, 0);
            else if (message.message == CloseAsked)
                Watch.CloseWanted = true;
            else if (message.message == InputEnded)
                TerminateProcess(Process, 255);
            DispatchMessageW(&message);
        }
    }
}

} // namespace

int main() {
    std::wstring command = CommandTail();
    if (command.empty()) {
        std::fputs("usage: watch-program COMMAND...\n", stderr);
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY); // lines end in \n alone, as on Linux
    Watch.MainThread = GetCurrentThreadId();
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue, for ReadInput
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        std::fprintf(stderr, "watch-program: cannot start the program (error %lu)\n",
                     GetLastError());
        return 2;
    }
    Watch.ProcessId = started.dwProcessId;
    CreateThread(nullptr, 0, ReadInput, nullptr, 0, nullptr);
    Report("exit " + std::to_string(WatchUntilEnd(started.hProcess)));
    return 0;
}
