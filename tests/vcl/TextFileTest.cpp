// Reading a string list from a file: which files are read at all, how their bytes are decoded,
// what standard error is told about them, and how much of them is read.
#include "TextFile.h"

#include "vcl/Classes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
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

    static Lines Loaded(const std::string& FileName, TFileBytes How = fbDecoded) {
        TStringList list;
        list.SetFileBytes(How);
        list.LoadFromFile(FileName);
        Lines lines;
        for (int i = 0; i < list.Count(); ++i)
            lines.push_back(list.Strings(i));
        return lines;
    }

    // The lines FileName is loaded as, and what standard error is told meanwhile.
    static std::pair<Lines, std::string> LoadedAndSaid(const std::string& FileName,
                                                       TFileBytes How = fbDecoded) {
        testing::internal::CaptureStderr();
        Lines lines = Loaded(FileName, How);
        return {std::move(lines), testing::internal::GetCapturedStderr()};
    }

    // Standard error's lines about the file of the full path FullPath, one for each reason.
    static std::string Told(const std::string& FullPath, const Lines& Reasons) {
        std::string told;
        for (const std::string& reason : Reasons)
            told +=
                std::string(program_invocation_short_name) + ": " + FullPath + ": " + reason + "\n";
        return told;
    }

private:
    fs::path FFolder;
};

struct EncodingRow {
    const char* Name;
    std::string Bytes;
    Lines Shown;     // in UTF-8
    Lines Said = {}; // the reasons standard error is told, one line each
};

void PrintTo(const EncodingRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

const std::string Replacement = "\xEF\xBF\xBD"; // U+FFFD, in UTF-8

std::string Repeated(const std::string& Text, std::size_t Times) {
    std::string repeated;
    for (std::size_t i = 0; i < Times; ++i)
        repeated += Text;
    return repeated;
}

// Latin-1 text in UTF-16 without a byte-order mark, as a Windows program writes it.
std::string Utf16Le(const std::string& Latin1) {
    std::string bytes;
    for (const char c : Latin1)
        bytes += std::string{c, '\0'};
    return bytes;
}

std::string Utf16Be(const std::string& Latin1) {
    std::string bytes;
    for (const char c : Latin1)
        bytes += std::string{'\0', c};
    return bytes;
}

const char* const NoMarkLe = "read as UTF-16 LE: it has no byte-order mark";
const char* const NoMarkBe = "read as UTF-16 BE: it has no byte-order mark";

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
    {"Utf16NulCharacterIsReplaced",
     std::string("\xFF\xFE"
                 "a\0\0\0b\0\r\0\n\0c\0",
                 14),
     {"a" + Replacement + "b", "c"},
     {"line 1 holds a NUL character"}},
    {"Utf8WithoutMark", "Caf\xC3\xA9\r\n\xE2\x82\xAC 5", {"Caf\xC3\xA9", "\xE2\x82\xAC 5"}},
    {"Latin1", "Caf\xE9\r\n\xA3 5", {"Caf\xC3\xA9", "\xC2\xA3 5"}},
    // One byte that is no UTF-8 makes the whole text Latin-1, the bytes that looked like UTF-8 too.
    {"MostlyUtf8", "Caf\xC3\xA9 \xE9", {"Caf\xC3\x83\xC2\xA9 \xC3\xA9"}},
    {"OverlongUtf8IsLatin1", "\xC0\xAF", {"\xC3\x80\xC2\xAF"}},
    {"Utf8SurrogateIsLatin1", "\xED\xA0\x80", {"\xC3\xAD\xC2\xA0\xC2\x80"}},
    {"Utf8CutAtTheEndIsLatin1", "ok\xC3", {"ok\xC3\x83"}},
    {"MarkOnly", "\xEF\xBB\xBF", {}},
    // UTF-16 without a byte-order mark, known by its NULs.
    {"Utf16LeWithoutMark", Utf16Le("10\r\n20\r\n5000000\r\n"), {"10", "20", "5000000"}, {NoMarkLe}},
    {"Utf16BeWithoutMark", Utf16Be("10\r\n20\r\n5000000\r\n"), {"10", "20", "5000000"}, {NoMarkBe}},
    {"Utf16WithoutMarkBeyondLatin1",
     Utf16Le("Caf\xE9\r\n") + std::string("\xAC\x20", 2) + Utf16Le(" 5"),
     {"Caf\xC3\xA9", "\xE2\x82\xAC 5"},
     {NoMarkLe}},
    {"Utf16WithoutMarkWithANulCharacter",
     Utf16Le(std::string("100\r\n2\0"
                         "0\r\n300\r\n400\r\n",
                         19)),
     {"100", "2" + Replacement + "0", "300", "400"},
     {NoMarkLe, "line 2 holds a NUL character"}},
    // Its start decides for the whole file: more Cyrillic later on, without NULs, stays UTF-16.
    {"Utf16WithoutMarkDecidedByItsStart",
     Utf16Le(Repeated("10\r\n", 200)) + Repeated(std::string("\x1F\x04\x30\x04", 4), 500),
     [] {
         Lines lines(200, "10");
         lines.push_back(Repeated("\xD0\x9F\xD0\xB0", 500));
         return lines;
     }(),
     {NoMarkLe}},
    // NULs in 8-bit text: each stands as U+FFFD, and the lines after it are read.
    {"NulInAUtf8Line",
     std::string("100\r\n5\0"
                 "0\r\nCaf\xC3\xA9\r\n",
                 15),
     {"100", "5" + Replacement + "0", "Caf\xC3\xA9"},
     {"line 2 holds a NUL byte"}},
    {"NulInALatin1Line",
     std::string("a\r\nb\0\xE9\r\nc", 9),
     {"a", "b" + Replacement + "\xC3\xA9", "c"},
     {"line 2 holds a NUL byte"}},
    {"NulAtTheStart",
     std::string("\0"
                 "10\r\n20\r\n",
                 9),
     {Replacement + "10", "20"},
     {"line 1 holds a NUL byte"}},
    {"NulsOnly", std::string(6, '\0'), {Repeated(Replacement, 6)}, {"line 1 holds a NUL byte"}},
    // At an odd offset, with none at an even one, in a text that is no UTF-16.
    {"OneStrayNulIsNoUtf16",
     std::string("10\r\n5\0"
                 "0\r\n",
                 9),
     {"10", "5" + Replacement + "0"},
     {"line 2 holds a NUL byte"}},
    // Lines counted as they are split: CR LF, lone CR and lone LF each end one.
    {"NulsInSeveralLines",
     std::string("a\rb\nc\r\nd\0\r\ne\0\0", 14),
     {"a", "b", "c", "d" + Replacement, "e" + Replacement + Replacement},
     {"line 4 holds a NUL byte (2 lines in all)"}},
};

class TextFileEncodingTest : public TextFileTest,
                             public testing::WithParamInterface<EncodingRow> {};

// A clean file tells standard error nothing.
TEST_P(TextFileEncodingTest, DecodesToTheCharactersAsWrittenAndSaysWhatWasAmiss) {
    const std::string path = Write("text.txt", GetParam().Bytes);
    const auto [lines, said] = LoadedAndSaid(path);
    EXPECT_EQ(lines, GetParam().Shown);
    EXPECT_EQ(said, Told(path, GetParam().Said));
}

INSTANTIATE_TEST_SUITE_P(Files, TextFileEncodingTest, testing::ValuesIn(Encodings),
                         [](const testing::TestParamInfo<EncodingRow>& Info) {
                             return std::string(Info.param.Name);
                         });

// Read for the bytes a file holds, as a path names a file: 8-bit text is not decoded and NULs
// stay, but UTF-16 still becomes UTF-8 and marks are still dropped.
const EncodingRow KeptBytes[] = {
    {"Latin1", "Port=/dev/tty\xE9\r\n\xA3 5", {"Port=/dev/tty\xE9", "\xA3 5"}},
    {"MostlyUtf8", "Caf\xC3\xA9 \xE9", {"Caf\xC3\xA9 \xE9"}},
    {"Utf8MarkDroppedTheRestKept",
     "\xEF\xBB\xBF"
     "a\xE9\r\nb",
     {"a\xE9", "b"}},
    {"Utf8CutAtTheEnd", "ok\xC3", {"ok\xC3"}},
    {"Utf16LittleEndian",
     std::string("\xFF\xFE"
                 "C\0a\0f\0\xE9\0",
                 10),
     {"Caf\xC3\xA9"}},
    {"Utf16LeWithoutMark", Utf16Le("10\r\nCaf\xE9\r\n"), {"10", "Caf\xC3\xA9"}, {NoMarkLe}},
    {"Utf16NulCharacterStays",
     std::string("\xFF\xFE"
                 "a\0\0\0b\0\r\0\n\0c\0",
                 14),
     {std::string("a\0b", 3), "c"},
     {"line 1 holds a NUL character"}},
    {"NulStaysInItsLine",
     std::string("a\r\nb\0\xE9\r\nc", 9),
     {"a", std::string("b\0\xE9", 3), "c"},
     {"line 2 holds a NUL byte"}},
    // A NUL after a CR leaves it a lone CR, and a NUL on its own is a line.
    {"NulsBetweenBreaks",
     std::string("a\r\0\nb\0\0", 7),
     {"a", std::string(1, '\0'), std::string("b\0\0", 3)},
     {"line 2 holds a NUL byte (2 lines in all)"}},
};

class TextFileKeptBytesTest : public TextFileTest,
                              public testing::WithParamInterface<EncodingRow> {};

TEST_P(TextFileKeptBytesTest, KeepsTheBytesOfEightBitTextAndDecodesUtf16) {
    const std::string path = Write("text.txt", GetParam().Bytes);
    const auto [lines, said] = LoadedAndSaid(path, fbKept);
    EXPECT_EQ(lines, GetParam().Shown);
    EXPECT_EQ(said, Told(path, GetParam().Said));
}

INSTANTIATE_TEST_SUITE_P(Files, TextFileKeptBytesTest, testing::ValuesIn(KeptBytes),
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
    EXPECT_EQ(said, Told(Path("comm.ini"), {GetParam().Reason}));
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

// Kept bytes are read up to the same limit; a character cut there keeps its first byte.
TEST_F(TextFileTest, KeptBytesAreReadUpToTheSameLimit) {
    constexpr std::size_t limit = TStrings::FileSizeLimit;
    const std::string first(limit - 1, 'a');
    EXPECT_EQ(Loaded(Write("long.txt", first + "\xC3\xA9" + "\r\nnever read\r\n"), fbKept),
              Lines{first + "\xC3"});
}

// The NULs that follow its text are read up to the limit, as one line.
TEST_F(TextFileTest, ReadsTheStartOfAHugeSparseFile) {
    const std::string text = "first\r\nsecond\r\n";
    const std::string path = Write("sparse.txt", text);
    fs::resize_file(path, std::uintmax_t{2} << 30);
    const auto [lines, said] = LoadedAndSaid(path);
    EXPECT_TRUE(lines == (Lines{"first", "second",
                                Repeated(Replacement, TStrings::FileSizeLimit - text.size())}))
        << lines.size() << " lines";
    EXPECT_EQ(said, Told(path, {"line 3 holds a NUL byte"}));
}

// The file is read from where it was opened, and named so, though its path is gone and the
// current folder has changed before the read, as when a memo reads it on a thread of its own.
TEST_F(TextFileTest, AnOpenedFileIsReadAndNamedAsItWasWhenOpened) {
    Write("later.txt", std::string("a\0b\r\nc", 6));
    const fs::path home = fs::current_path();
    fs::current_path(Path(""));
    TTextFile file("later.txt");
    fs::remove("later.txt");
    fs::current_path(home);
    testing::internal::CaptureStderr();
    const String text = file.Read(TStrings::FileSizeLimit);
    EXPECT_EQ(text, "a" + Replacement + "b\r\nc");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              Told(Path("later.txt"), {"line 1 holds a NUL byte"}));
}

} // namespace
