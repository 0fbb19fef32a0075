/*
 * Makes a uniquely named temporary folder, fills it with the files a test asks for, and removes it
 * with all its contents in the destructor.
 */
#include "ConsoleFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace {

// The process number keeps test processes running side by side apart, and the counter the folders
// within one: process 4321 asking for "handling" first gets "ba-handling-4321-1".
std::filesystem::path NewFolderPath(const std::string& Purpose) {
    static std::atomic<int> made{0};
    return std::filesystem::temp_directory_path() /
           ("ba-" + Purpose + "-" + std::to_string(getpid()) + "-" + std::to_string(++made));
}

// Every user may enter the folder and read its files, whatever the umask: a test may run the
// console as another user.
constexpr auto OpenFolder = static_cast<std::filesystem::perms>(0755);
constexpr auto ReadableFile = static_cast<std::filesystem::perms>(0644);

} // namespace

ConsoleFolder::ConsoleFolder(const std::string& Purpose) : FPath(NewFolderPath(Purpose)) {
    std::filesystem::create_directories(FPath);
    std::filesystem::permissions(FPath, OpenFolder);
}

ConsoleFolder::~ConsoleFolder() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

void ConsoleFolder::Write(const std::string& Name, const std::string& Bytes) const {
    std::ofstream file(FPath / Name, std::ios::binary);
    if (file << Bytes << std::flush)
        std::filesystem::permissions(FPath / Name, ReadableFile);
}

void ConsoleFolder::WriteCommIni(const std::string& Device, const std::string& Settings,
                                 const std::vector<std::string>& MoreLines) const {
    // Device "/dev/pts/3" with the default Settings gives the lines "[COMM]", "Port=/dev/pts/3"
    // and "Mode=9600,n,8,1".
    std::string text = "[COMM]\r\nPort=" + Device + "\r\nMode=" + Settings + "\r\n";
    for (const std::string& line : MoreLines)
        text += line + "\r\n";
    Write("comm.ini", text);
}
