/*
 * Makes a uniquely named temporary folder, fills it with files on request, and removes it with the
 * object.
 */
#include "ConsoleFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace {

std::filesystem::path NewFolderPath(const std::string& Purpose) {
    // The process id keeps parallel processes apart and the counter the folders within one, as in
    // "ba-handling-1234-1"; it is atomic so that threads get different numbers.
    static std::atomic<int> made{0};
    return std::filesystem::temp_directory_path() /
           ("ba-" + Purpose + "-" + std::to_string(getpid()) + "-" + std::to_string(++made));
}

} // namespace

ConsoleFolder::ConsoleFolder(const std::string& Purpose) : FPath(NewFolderPath(Purpose)) {
    std::filesystem::create_directories(FPath);
}

ConsoleFolder::~ConsoleFolder() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

void ConsoleFolder::Write(const std::string& Name, const std::string& Bytes) const {
    std::ofstream(FPath / Name, std::ios::binary) << Bytes;
}

void ConsoleFolder::WriteCommIni(const std::string& Device, const std::string& Settings,
                                 const std::vector<std::string>& MoreLines) const {
    std::string text = "[COMM]\r\nPort=" + Device + "\r\nMode=" + Settings + "\r\n";
    for (const std::string& line : MoreLines)
        text += line + "\r\n";
    Write("comm.ini", text);
}
