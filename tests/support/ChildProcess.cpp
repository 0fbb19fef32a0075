/*
 * Starts a program with fork and exec, gathers what it writes through a pipe, and turns its end
 * into one exit code. The constructor prepares the program's path, arguments and environment
 * before the fork, and the child only applies its settings and execs. After that the waiting
 * methods work by polling: Reap asks whether the child has ended, and ReadOutput moves bytes from
 * the pipe into FText. The exit code, once stored, marks the child as reaped, and from then on its
 * process number is neither waited for nor signalled.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>

extern char** environ;

namespace {

// "A=b=c" gives "A"; a bare name without '=' comes back whole, since substr then runs to the end.
std::string NameOf(const std::string& Setting) {
    return Setting.substr(0, Setting.find('='));
}

// With Extra {"LANG=C", "HOME"}, the result holds LANG=C and every setting of the test's own
// except LANG and HOME.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& Extra) {
    std::vector<std::string> merged;
    for (const std::string& extra : Extra)
        if (extra.find('=') != std::string::npos)
            merged.push_back(extra); // a bare name only keeps the test's own setting out
    for (char** entry = environ; *entry; ++entry) {
        const std::string setting = *entry;
        bool replaced = false;
        for (const std::string& extra : Extra)
            replaced = replaced || NameOf(extra) == NameOf(setting);
        if (!replaced)
            merged.push_back(setting);
    }
    return merged;
}

// The pointers lead into Strings itself, so Strings must outlive them and stay unchanged until the
// exec. The null at the end is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& Strings) {
    std::vector<char*> pointers;
    for (std::string& s : Strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads errno, so it has to be called straight after the call that failed.
[[noreturn]] void Fail(const std::string& What) {
    throw std::runtime_error(What + ": " + std::strerror(errno));
}

// Copies of the programs run as another user, in a folder of this process's own under the
// temporary folder that every user may enter; each program is copied once, and the folder goes
// when the process ends.
class ProgramCopies {
public:
    ~ProgramCopies() {
        std::error_code ignored;
        if (getpid() == FMaker) // not in a forked child that happens to exit
            std::filesystem::remove_all(FFolder, ignored);
    }

    std::string CopyOf(const std::string& Program) {
        const std::lock_guard lock(FMutex);
        if (const auto made = FCopies.find(Program); made != FCopies.end())
            return made->second.string();
        // A folder of its own per program keeps its name, which it may tell.
        const std::filesystem::path folder = FFolder / std::to_string(FCopies.size() + 1);
        const std::filesystem::path copy = folder / std::filesystem::path(Program).filename();
        // The copy is entered in FCopies only once all these steps have succeeded. If one throws,
        // the next call takes the same folder number again, and overwrite_existing lets it replace
        // a half-made copy.
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(FFolder, ReadAndRunForEveryone);
        std::filesystem::permissions(folder, ReadAndRunForEveryone);
        std::filesystem::copy_file(Program, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(copy, ReadAndRunForEveryone);
        FCopies.emplace(Program, copy);
        return copy.string();
    }

private:
    static constexpr auto ReadAndRunForEveryone = static_cast<std::filesystem::perms>(0755);

    // Declared before FFolder, whose initializer uses it: members are initialized in the order of
    // their declaration.
    const pid_t FMaker = getpid();
    const std::filesystem::path FFolder =
        std::filesystem::temp_directory_path() / ("ba-programs-" + std::to_string(FMaker));
    std::mutex FMutex;
    std::map<std::string, std::filesystem::path> FCopies;
};

// Program as User can reach it.
std::string Reachable(const std::string& Program, const std::optional<uid_t>& User) {
    // A bare name is left for the search in PATH; only a program given by its path is copied.
    if (!User || Program.find('/') == std::string::npos)
        return Program;
    static ProgramCopies copies;
    return copies.CopyOf(Program);
}

} // namespace

bool CanRunAsAnotherUser() {
    return geteuid() == 0;
}

std::optional<uid_t> OrdinaryUser() {
    constexpr uid_t Nobody = 65534;
    return CanRunAsAnotherUser() ? std::optional<uid_t>(Nobody) : std::nullopt;
}

// The strings and pointer arrays are built before the fork because the child may not allocate:
// another thread could have held the allocator's lock at that moment.
ChildProcess::ChildProcess(const std::string& Program, const std::vector<std::string>& Arguments,
                           const Options& Settings) {
    const std::string program = Reachable(Program, Settings.User);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), Arguments.begin(), Arguments.end());
    std::vector<std::string> envp = MergedEnvironment(Settings.Environment);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envpPointers = Pointers(envp);

    int pipeEnds[2];
    // Close-on-exec keeps both original ends out of the program. The copies that dup2 makes do not
    // inherit the flag, so standard output stays open across the exec.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        Fail("pipe");
    FPid = fork();
    if (FPid < 0)
        Fail("fork");
    if (FPid == 0) {
        // Only async-signal-safe calls from here on.
        dup2(pipeEnds[1], STDOUT_FILENO);
        if (Settings.DiscardErrors) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
        }
        // Comes after DiscardErrors, so with both set the errors go to the output.
        if (Settings.ErrorsToOutput)
            dup2(pipeEnds[1], STDERR_FILENO);
        const rlimit fileSize{Settings.FileSizeLimit.value_or(RLIM_INFINITY),
                              Settings.FileSizeLimit.value_or(RLIM_INFINITY)};
        if (Settings.FileSizeLimit && setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            _exit(126);
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups.
        if (Settings.User && (setgroups(0, nullptr) != 0 || setgid(*Settings.User) != 0 ||
                              setuid(*Settings.User) != 0))
            _exit(126);
        if (chdir(Settings.Folder.c_str()) == 0)
            execvpe(program.c_str(), argvPointers.data(), envpPointers.data());
        // Reached when the folder cannot be entered or the exec fails; the parent sees it as exit
        // code 127 from Wait.
        _exit(127);
    }
    // While the parent held this end itself, the pipe would never report its end.
    close(pipeEnds[1]);
    FOutput = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
    if (!FExitCode) {
        // Until it is reaped, even an ended child keeps its process number, so the signal cannot
        // reach another process.
        kill(FPid, SIGTERM);
        if (!Wait(std::chrono::seconds(5))) {
            kill(FPid, SIGKILL);
            Reap(true);
        }
    }
    close(FOutput);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds Timeout) {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    // Reading while waiting also keeps the child from blocking on a full pipe, which would stop it
    // from ever ending. Reap comes first, so a Timeout of 0 still notices a child that has already
    // ended.
    while (!Reap(false) && std::chrono::steady_clock::now() < deadline)
        ReadOutput(std::chrono::milliseconds(20));
    // What the child wrote just before its end may still be in the pipe.
    if (FExitCode)
        Output();
    return FExitCode;
}

bool ChildProcess::WaitForOutput(const std::string& Text, std::chrono::milliseconds Timeout) {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    // The search covers all the text collected so far, so Text is found even if it arrived split
    // over two reads or before this call.
    while (FText.find(Text) == std::string::npos)
        if (std::chrono::steady_clock::now() >= deadline ||
            ReadOutput(std::chrono::milliseconds(20)) < 0)
            return false;
    return true;
}

const std::string& ChildProcess::Output() {
    while (ReadOutput(std::chrono::milliseconds(0)) > 0) {
    }
    return FText;
}

long ChildProcess::ReadOutput(std::chrono::milliseconds Timeout) {
    pollfd ready{FOutput, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(Timeout.count())) <= 0)
        return 0;
    char buffer[4096];
    const ssize_t got = read(FOutput, buffer, sizeof buffer);
    // At the end of the pipe poll reports it as ready and read gives 0, which becomes -1 here,
    // distinct from the 0 for nothing yet.
    if (got <= 0)
        return -1;
    FText.append(buffer, static_cast<std::size_t>(got));
    return got;
}

bool ChildProcess::Reap(bool Block) {
    // A child can be reaped only once; later calls answer from the stored code.
    if (FExitCode)
        return true;
    int status = 0;
    if (waitpid(FPid, &status, Block ? 0 : WNOHANG) != FPid)
        return false;
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
    FExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}
