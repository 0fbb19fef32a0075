// A new empty folder under the temporary folder for a reader test's files, gone with the object.
#pragma once

#include <filesystem>
#include <string>

class ReaderFolder {
public:
    ReaderFolder();
    ~ReaderFolder();
    ReaderFolder(const ReaderFolder&) = delete;
    ReaderFolder& operator=(const ReaderFolder&) = delete;

    std::string File(const std::string& Name) const { return (FPath / Name).string(); }

private:
    std::filesystem::path FPath;
};

// The whole content of a file; empty for none.
std::string FileContent(const std::string& Path);
