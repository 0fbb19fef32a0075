// Reading a string list from a file: which files are read at all, how their bytes are decoded,
// and how much of them is read.
#include "vcl/Classes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class TextFileTest : public testing::Test {
protected:
    TextFileTest()
        : FFolder(fs::temp_directory_path() / ("ba-textfile-" + std::to_string(getpid()))) {
        fs::create_directories(FFolder);
    }
    ~TextFileTest() override { fs::remove_all(FFolder); }

    std::string Path(const char* Name) const { return (FFolder / Name).string(); }

    std::string Write(const char* Name, const std::string& Bytes) const {
        std::ofstream(Path(Name), std::ios::binary) << Bytes;
        return Path(Name);
    }

    static Lines Loaded(const std::string& FileName) {
        TStringList list;
        list.LoadFromFile(FileName);
        Lines lines;
        for (int i = 0; i < list.Count(); ++i)
            lines.push_back(list.Strings(i));
        return lines;
    }

private:
    fs::path FFolder;
};

struct EncodingRow {
    const char* Name;
    std::string Bytes;
    Lines Shown; // in UTF-8
};

void PrintTo(const EncodingRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

const EncodingRow Encodings[] = {
    {"Utf8WithMark",
     "\xEF\xBB\xBF"
     "100\r\n200\r\n",
     {"100", "200"}},
    {"Utf16LittleEndian",
     std::string("\xFF\xFE"
                 "1\0000\0000\0\r\0\n\0C\0a\0f\0\xE9\0",
                 20),
     {"100", "Caf\xC3\xA9"}},
    {"Utf16BigEndian",
     std::string("\xFE\xFF\0"
                 "1\0"
                 "0\0"
                 "0\0\r\0\n\0C\0a\0f\0\xE9",
                 20),
     {"100", "Caf\xC3\xA9"}},
    {"Utf16BeyondTheBasicPlane", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), {"\xF0\x9F\x98\x80"}},
    {"Utf16EndsAtANulCharacter",
     std::string("\xFF\xFE"
                 "a\0\0\0b\0",
                 8),
     {"a"}},
    {"Utf8WithoutMark", "Caf\xC3\xA9\r\n\xE2\x82\xAC 5", {"Caf\xC3\xA9", "\xE2\x82\xAC 5"}},
    {"Latin1", "Caf\xE9\r\n\xA3 5", {"Caf\xC3\xA9", "\xC2\xA3 5"}},
    // One byte that is no UTF-8 makes the whole text Latin-1, the bytes that looked like UTF-8 too.
    {"MostlyUtf8", "Caf\xC3\xA9 \xE9", {"Caf\xC3\x83\xC2\xA9 \xC3\xA9"}},
    {"OverlongUtf8IsLatin1", "\xC0\xAF", {"\xC3\x80\xC2\xAF"}},
    {"Utf8SurrogateIsLatin1", "\xED\xA0\x80", {"\xC3\xAD\xC2\xA0\xC2\x80"}},
    {"Utf8CutAtTheEndIsLatin1", "ok\xC3", {"ok\xC3\x83"}},
    {"NulEndsAnEightBitText", std::string("a\r\nb\0\xE9", 5), {"a", "b"}},
    {"MarkOnly", "\xEF\xBB\xBF", {}},
};

class TextFileEncodingTest : public TextFileTest,
                             public testing::WithParamInterface<EncodingRow> {};

TEST_P(TextFileEncodingTest, DecodesToTheCharactersAsWritten) {
    EXPECT_EQ(Loaded(Write("text.txt", GetParam().Bytes)), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(Files, TextFileEncodingTest, testing::ValuesIn(Encodings),
                         [](const testing::TestParamInfo<EncodingRow>& Info) {
                             return std::string(Info.param.Name);
                         });

struct UnreadableRow {
    const char* Name;
    void (*Make)(const std::string& Path);
    const char* Reason;
};

void PrintTo(const UnreadableRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

const UnreadableRow Unreadable[] = {
    {"Missing", [](const std::string&) {}, "No such file or directory"},
    {"Folder", [](const std::string& Path) { fs::create_directory(Path); }, "not a regular file"},
    {"Fifo", [](const std::string& Path) { ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0); },
     "not a regular file"},
    {"LinkToDevZero", [](const std::string& Path) { fs::create_symlink("/dev/zero", Path); },
     "not a regular file"},
    {"LinkToATerminal", [](const std::string& Path) { fs::create_symlink("/dev/tty", Path); },
     "not a regular file"},
    {"DanglingLink", [](const std::string& Path) { fs::create_symlink(Path + ".gone", Path); },
     "No such file or directory"},
};

class TextFileUnreadableTest : public TextFileTest,
                               public testing::WithParamInterface<UnreadableRow> {};

// Raised at once, never waiting for a writer or a device; standard error tells the full path and
// the reason.
TEST_P(TextFileUnreadableTest, RaisesTheOpenErrorAndSaysWhy) {
    GetParam().Make(Path("comm.ini"));
    const fs::path home = fs::current_path();
    fs::current_path(Path(""));
    testing::internal::CaptureStderr();
    try {
        Loaded("comm.ini");
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), "Cannot open file comm.ini");
    }
    const std::string said = testing::internal::GetCapturedStderr();
    fs::current_path(home);
    EXPECT_EQ(said, std::string(program_invocation_short_name) + ": " + Path("comm.ini") + ": " +
                        GetParam().Reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Files, TextFileUnreadableTest, testing::ValuesIn(Unreadable),
                         [](const testing::TestParamInfo<UnreadableRow>& Info) {
                             return std::string(Info.param.Name);
                         });

// A string list reads the first MiB of a file; a character cut there is left out, and the text
// stays UTF-8.
TEST_F(TextFileTest, ReadsTheFirstMebibyteOnly) {
    constexpr std::size_t limit = TStrings::FileSizeLimit;
    const std::string first(limit - 1, 'a');
    const Lines lines = Loaded(Write("long.txt", first + "\xC3\xA9" + "\r\nnever read\r\n"));
    EXPECT_EQ(lines, Lines{first});

    EXPECT_EQ(Loaded(Write("exact.txt", std::string(limit - 1, 'b') + "\xE9")),
              Lines{std::string(limit - 1, 'b') + "\xC3\xA9"})
        << "a file of exactly the limit is whole, its last byte Latin-1";
}

TEST_F(TextFileTest, ReadsTheStartOfAHugeSparseFile) {
    const std::string path = Write("sparse.txt", "first\r\nsecond\r\n");
    fs::resize_file(path, std::uintmax_t{2} << 30);
    EXPECT_EQ(Loaded(path), (Lines{"first", "second"})) << "the NULs that follow end the text";
}

} // namespace
