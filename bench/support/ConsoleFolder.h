// A temporary folder that the console starts in: its comm.ini names the device and the settings
// 9600,n,8,1, its BILLVALUE.TXT gives sixteen bill values. The folder goes with the object.
#pragma once

#include <filesystem>
#include <string>

class ConsoleFolder {
public:
    explicit ConsoleFolder(const std::string& DevicePath);
    ~ConsoleFolder();
    ConsoleFolder(const ConsoleFolder&) = delete;
    ConsoleFolder& operator=(const ConsoleFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};
