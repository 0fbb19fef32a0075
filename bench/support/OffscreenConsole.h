// The program ba-console running on Qt's offscreen platform, started in a folder of its own whose
// comm.ini names the device. It is stopped when the object goes.
#pragma once

#include "BenchFolder.h"
#include "ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

class OffscreenConsole {
public:
    explicit OffscreenConsole(const std::string& DevicePath,
                              const std::vector<std::string>& MoreCommIniLines = {});

    pid_t Pid() const { return FProgram.Pid(); }
    const std::filesystem::path& Folder() const { return FFolder.Path(); }

    // Waits until the program holds the device open and has had a moment to start its receiver;
    // throws std::runtime_error when it does not within a few seconds.
    void WaitUntilLinked();

private:
    std::string FDevicePath;
    BenchFolder FFolder;
    ChildProcess FProgram;
};
