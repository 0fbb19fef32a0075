// watch-program.exe COMMAND...: starts COMMAND under wine and reports on standard output, one
// UTF-8 line each, what a test on the Linux side needs to see of it:
//   window <title>         a top-level window of the program shows (a message box excepted)
//   box <title>\t<text>    a message box shows (its static text, id 0xFFFF); its button is then
//                          pressed, as the operator does
//   clicked <caption>      a "click" asked on standard input was done
//   session agreed|refused whether the program agreed to the session's end
//   exit <code>            the program ended
// Standard input takes commands, one a line, done in turn, each once it can be:
//   click <caption>        clicks the button of the program's first window that shows Caption,
//                          once it is enabled
//   close                  closes the program's first window, as its close box does
//   end-session            ends the session for the program, as a logoff does: every top-level
//                          window of it, shown or not, is asked (WM_QUERYENDSESSION) and, when
//                          all agree, told (WM_ENDSESSION)
// The end of standard input ends the program, so that a test that gives up leaves nothing
// running. A newline, a tab or a backslash in a title or a text is written as \n, \t or \\.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT CommandArrived = WM_APP + 1;
constexpr UINT InputEnded = WM_APP + 2;
constexpr int MessageBoxTextId = 0xFFFF;

struct TWatch {
    DWORD ProcessId = 0;
    DWORD MainThread = 0;
    HWND FirstWindow = nullptr;
    std::set<HWND> Reported;
    std::mutex Lock;
    std::deque<std::string> Commands; // from standard input, not yet done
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
    if (!Watch.FirstWindow)
        Watch.FirstWindow = Window;
}

BOOL CALLBACK ConsiderEach(HWND Window, LPARAM) {
    Consider(Window);
    return TRUE;
}

std::wstring Wide(const std::string& Utf8Text) {
    std::wstring text(Utf8Text.size(), L'\0');
    text.resize(static_cast<size_t>(
        MultiByteToWideChar(CP_UTF8, 0, Utf8Text.data(), static_cast<int>(Utf8Text.size()),
                            text.data(), static_cast<int>(text.size()))));
    return text;
}

struct TButtonSearch {
    std::wstring Caption;
    HWND Found = nullptr;
};

BOOL CALLBACK FindButton(HWND Child, LPARAM Search) {
    auto& search = *reinterpret_cast<TButtonSearch*>(Search);
    if (!IsWindowVisible(Child) || !IsWindowEnabled(Child) || TextOf(Child) != search.Caption)
        return TRUE;
    search.Found = Child;
    return FALSE;
}

BOOL CALLBACK CollectProgramWindow(HWND Window, LPARAM Windows) {
    DWORD process = 0;
    GetWindowThreadProcessId(Window, &process);
    if (process == Watch.ProcessId)
        reinterpret_cast<std::vector<HWND>*>(Windows)->push_back(Window);
    return TRUE;
}

// Sent, as Windows sends them; a program that ends while it handles one gives no answer.
LRESULT SendBounded(HWND Window, UINT Message, WPARAM W, LPARAM L) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(Window, Message, W, L, SMTO_ABORTIFHUNG, 5000, &answer);
    return static_cast<LRESULT>(answer);
}

void EndSession() {
    std::vector<HWND> windows;
    EnumWindows(CollectProgramWindow, reinterpret_cast<LPARAM>(&windows));
    bool agreed = true;
    for (HWND window : windows)
        agreed = SendBounded(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != 0 && agreed;
    Report(std::string("session ") + (agreed ? "agreed" : "refused"));
    for (HWND window : windows)
        SendBounded(window, WM_ENDSESSION, agreed, ENDSESSION_LOGOFF);
}

// Does Command if it can be done now; a button that is not there or not enabled yet waits.
bool TryCommand(const std::string& Command) {
    if (!Watch.FirstWindow)
        return false;
    if (Command == "close") {
        PostMessageW(Watch.FirstWindow, WM_CLOSE, 0, 0);
        return true;
    }
    if (Command == "end-session") {
        EndSession();
        return true;
    }
    const std::string caption = Command.substr(Command.find(' ') + 1);
    TButtonSearch search{Wide(caption)};
    EnumChildWindows(Watch.FirstWindow, FindButton, reinterpret_cast<LPARAM>(&search));
    if (!search.Found)
        return false;
    PostMessageW(search.Found, BM_CLICK, 0,
                 0); // not sent: a click may open a box, to be pressed here
    Report("clicked " + caption);
    return true;
}

void DoCommands() {
    std::lock_guard<std::mutex> hold(Watch.Lock);
    while (!Watch.Commands.empty() && TryCommand(Watch.Commands.front()))
        Watch.Commands.pop_front();
}

// Standard input, read on a thread of its own: each command and the end are handed to the main
// thread.
DWORD WINAPI ReadInput(void*) {
    char line[1024];
    while (std::fgets(line, sizeof line, stdin)) {
        std::string command(line);
        while (!command.empty() && (command.back() == '\n' || command.back() == '\r'))
            command.pop_back();
        {
            std::lock_guard<std::mutex> hold(Watch.Lock);
            Watch.Commands.push_back(command);
        }
        PostThreadMessageW(Watch.MainThread, CommandArrived, 0, 0);
    }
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
// showing (a WinEvent hook gets EVENT_OBJECT_CREATE only), nor of a button's enabling.
DWORD WatchUntilEnd(HANDLE Process) {
    for (;;) {
        EnumWindows(ConsiderEach, 0);
        DoCommands();
        if (MsgWaitForMultipleObjects(1, &Process, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(Process, &code);
            return code;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == InputEnded)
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
