/*
 * Makes a folder of its own for each object, writes the two settings files into it and removes it
 * with all its contents at the end.
 */
#include "ConsoleFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace {

void WriteFile(const std::filesystem::path& Path, const std::string& Text) {
    std::ofstream(Path, std::ios::binary) << Text;
}

std::filesystem::path NewFolder() {
    static std::atomic<int> made{0};
    // The process id separates benchmarks running side by side, the counter the folders within one
    // process.
    return std::filesystem::temp_directory_path() /
           ("ba-bench-" + std::to_string(getpid()) + "-" + std::to_string(made++));
}

} // namespace

ConsoleFolder::ConsoleFolder(const std::string& DevicePath) : FPath(NewFolder()) {
    std::filesystem::create_directories(FPath);
    WriteFile(FPath / "comm.ini", "[COMM]\r\nPort=" + DevicePath + "\r\nMode=9600,n,8,1\r\n");
    std::string values;
    for (const char* value : {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000", "2000",
                              "5000", "10000", "20000", "50000", "100000"})
        values += std::string(value) + "\r\n";
    WriteFile(FPath / "BILLVALUE.TXT", values);
}

ConsoleFolder::~ConsoleFolder() {
    // With an error code the removal reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}
