/*
 * Runs the simulator as a forked child and talks to it over three pipes. What the child writes is
 * gathered by one routine, readMore, which polls both pipes at once, so waiting for one stream
 * also drains the other and the child cannot stall on a full pipe meanwhile. The line and log
 * searches work on the gathered text, each from a position of its own, and call readMore when that
 * text holds no match. Asking for the exit code first reads both streams to their end, so input
 * that the simulator waits on should be closed before.
 */
#include "SimProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Bounds a single poll, not a whole call: a search starts a new 20 seconds whenever something
// arrives.
constexpr auto Patience = std::chrono::seconds(20);

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe makePipe() {
    int ends[2];
    // The child's original pipe ends close at exec, while the dup2 copies stay open. Without the
    // flag the simulator would hold the write end of its own input and never see that input end.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    return {ends[0], ends[1]};
}

void closeIfOpen(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

[[noreturn]] void becomeSimulator(const std::string& folder,
                                  const std::vector<std::string>& arguments, const Pipe& input,
                                  const Pipe& output, const Pipe& log) {
    std::vector<char*> argv;
    std::string program = BA_SIM_PATH;
    argv.push_back(program.data());
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // If a step fails, the child must not return into the test program's code; _exit also skips
    // the exit handlers and stream buffers copied from the parent.
    if (::chdir(folder.c_str()) == 0 && ::dup2(input.read, STDIN_FILENO) >= 0 &&
        ::dup2(output.write, STDOUT_FILENO) >= 0 && ::dup2(log.write, STDERR_FILENO) >= 0)
        ::execv(argv[0], argv.data());
    ::_exit(127);
}

} // namespace

SimProcess::SimProcess(const std::string& folder, const std::vector<std::string>& arguments) {
    Pipe input = makePipe(), output = makePipe(), log = makePipe();
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    // The parent closes the child's ends below; a write end left open here would keep the reads
    // from ever seeing the end of the stream.
    if (pid_ == 0)
        becomeSimulator(folder, arguments, input, output, log);
    ::close(input.read);
    ::close(output.write);
    ::close(log.write);
    input_ = input.write;
    outputPipe_ = output.read;
    logPipe_ = log.read;
}

SimProcess::~SimProcess() {
    closeIfOpen(input_);
    closeIfOpen(outputPipe_);
    closeIfOpen(logPipe_);
    // A result of 0 means the child still runs, so it is killed and then reaped to leave no
    // zombie.
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void SimProcess::command(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("cannot write the command " + line);
}

void SimProcess::closeInput() {
    closeIfOpen(input_);
}

void SimProcess::signal(int number) {
    ::kill(pid_, number);
}

std::string SimProcess::outputLine() {
    // With "a\nb" gathered, the first call returns "a" and moves the position to 2; "b" is held
    // back until its newline arrives.
    for (auto end = output_.find('\n', outputTaken_);; end = output_.find('\n', outputTaken_)) {
        if (end != std::string::npos) {
            std::string line = output_.substr(outputTaken_, end - outputTaken_);
            outputTaken_ = end + 1;
            return line;
        }
        if (!readMore())
            return "";
    }
}

bool SimProcess::waitForLog(const std::string& text) {
    while (true) {
        const auto found = log_.find(text, logSearched_);
        if (found != std::string::npos) {
            // The next search starts after this match, so waiting twice for one text needs two
            // occurrences. Without a match the position stays, so a text split over two reads is
            // still found.
            logSearched_ = found + text.size();
            return true;
        }
        if (!readMore())
            return false;
    }
}

// Sleeps until the simulator has ended (its process descriptor becomes readable), for at most
// Patience.
std::optional<int> SimProcess::exitCode() {
    readEverything();
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (ended < 0)
        throw std::runtime_error("pidfd_open failed");
    pollfd process{ended, POLLIN, 0};
    const int polled =
        ::poll(&process, 1, static_cast<int>(std::chrono::milliseconds(Patience).count()));
    ::close(ended);
    int status = 0;
    if (polled <= 0 || ::waitpid(pid_, &status, WNOHANG) != pid_)
        return std::nullopt;
    // The child is reaped and its number may be reused, so the destructor must not kill it.
    pid_ = -1;
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

// Waits for either pipe to have something and takes it in; false at the end of both or after the
// bound.
bool SimProcess::readMore() {
    // A closed pipe has descriptor -1, which poll skips with revents 0.
    pollfd pipes[] = {{outputPipe_, POLLIN, 0}, {logPipe_, POLLIN, 0}};
    if (outputPipe_ < 0 && logPipe_ < 0)
        return false;
    if (::poll(pipes, 2, static_cast<int>(std::chrono::milliseconds(Patience).count())) <= 0)
        return false;
    int* fds[] = {&outputPipe_, &logPipe_};
    std::string* texts[] = {&output_, &log_};
    for (int i = 0; i < 2; ++i) {
        // A hang-up also sets revents; the read then returns 0 and the pipe is closed.
        if (pipes[i].revents == 0)
            continue;
        char buffer[4096];
        const ssize_t count = ::read(*fds[i], buffer, sizeof buffer);
        if (count <= 0)
            closeIfOpen(*fds[i]);
        else
            texts[i]->append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

void SimProcess::readEverything() {
    while ((outputPipe_ >= 0 || logPipe_ >= 0) && readMore()) {
    }
}
