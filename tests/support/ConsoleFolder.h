// A folder of the test's own for the console to start in: it holds the files the console reads at
// start-up ("comm.ini", "BILLVALUE.TXT") and "readme.txt", and goes whole with the object.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class ConsoleFolder {
public:
    // A new empty folder under the temporary folder, "ba-<Purpose>-<process>-<n>", n counting the
    // folders that the process has made; every user may enter it, whatever the umask.
    explicit ConsoleFolder(const std::string& Purpose);
    ~ConsoleFolder();
    ConsoleFolder(const ConsoleFolder&) = delete;
    ConsoleFolder& operator=(const ConsoleFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    // Writes the file Name in the folder, byte for byte, for every user to read.
    void Write(const std::string& Name, const std::string& Bytes) const;
    // A "comm.ini" that names Device and gives Settings on the line they are read from, and
    // then MoreLines, each on a line of its own.
    void WriteCommIni(const std::string& Device, const std::string& Settings = "9600,n,8,1",
                      const std::vector<std::string>& MoreLines = {}) const;

private:
    std::filesystem::path FPath;
};
