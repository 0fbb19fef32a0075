// A new empty folder under the temporary folder for a journal test's files, gone with the object.
#pragma once

#include <filesystem>
#include <string>

class JournalFolder {
public:
    JournalFolder();
    ~JournalFolder();
    JournalFolder(const JournalFolder&) = delete;
    JournalFolder& operator=(const JournalFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::string File(const std::string& Name) const { return (FPath / Name).string(); }

private:
    std::filesystem::path FPath;
};

// The whole content of a file; empty for none.
std::string FileContent(const std::string& Path);
