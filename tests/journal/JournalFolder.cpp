/*
 * Makes a uniquely named folder with mkdtemp and removes it with its contents at destruction;
 * FileContent reads a file byte for byte.
 */
#include "JournalFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

JournalFolder::JournalFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ba-journal-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder in " + pattern);
    FPath = pattern;
}

JournalFolder::~JournalFolder() {
    std::error_code ignored;
    // The error_code overload reports a failure instead of throwing out of the destructor.
    std::filesystem::remove_all(FPath, ignored);
}

std::string FileContent(const std::string& Path) {
    std::ifstream file(Path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}
