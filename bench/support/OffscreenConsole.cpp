#include "OffscreenConsole.h"

#include <filesystem>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

OffscreenConsole::OffscreenConsole(const std::string& DevicePath)
    : FDevicePath(DevicePath), FFolder(DevicePath),
      FProgram(BA_CONSOLE, {},
               ChildProcess::Options{.Folder = FFolder.Path().string(),
                                     .Environment = {"QT_QPA_PLATFORM=offscreen"},
                                     .DiscardErrors = true}) {}

void OffscreenConsole::WaitUntilLinked() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!HoldsDevice()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("ba-console did not open " + FDevicePath);
        std::this_thread::sleep_for(10ms);
    }
    // The receiver starts once the event loop runs, right after the port has been opened.
    std::this_thread::sleep_for(1s);
}

bool OffscreenConsole::HoldsDevice() const {
    const auto fds = std::filesystem::path("/proc") / std::to_string(Pid()) / "fd";
    std::error_code gone;
    for (const auto& fd : std::filesystem::directory_iterator(fds, gone)) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(fd.path(), unreadable) == FDevicePath)
            return true;
    }
    return false;
}
