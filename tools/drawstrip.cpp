// ba-drawstrip: draws the glyph strip of the digit panels and writes it as an 8-bit BMP file.
//
//   build/bin/ba-drawstrip resources/digits.bmp
//       regenerates the committed strip, byte for byte;
//   build/bin/ba-drawstrip --dfm-data resources/digits.bmp
//       prints a BMP file as the value of a panel's Digits.Data in the stored layout's text form.
#include "DfmData.h"
#include "GlyphStrip.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

int Usage() {
    std::fputs("usage: ba-drawstrip OUTPUT.bmp\n"
               "       ba-drawstrip --dfm-data INPUT.bmp\n",
               stderr);
    return 2;
}

std::vector<std::uint8_t> ReadFile(const char* FileName) {
    std::ifstream file(FileName, std::ios::binary);
    if (!file)
        throw EFOpenError(String("Cannot open file ") + FileName);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (file.bad())
        throw EFOpenError(String("Cannot read file ") + FileName);
    return bytes;
}

void WriteStrip(const char* FileName) {
    TBitmap strip;
    glyphs::DrawStrip(strip);
    strip.SaveToFile(FileName);
}

void PrintDfmData(const char* FileName) {
    const std::vector<std::uint8_t> file = ReadFile(FileName);
    TBitmap().LoadFromBytes(file); // only a bitmap that the panels can read is worth storing
    const std::string text = glyphs::TextFormBinary(glyphs::BitmapData(file));
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0)
        throw Exception("Cannot write to standard output");
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 2 && std::string_view(argv[1]) != "--dfm-data")
            WriteStrip(argv[1]);
        else if (argc == 3 && std::string_view(argv[1]) == "--dfm-data")
            PrintDfmData(argv[2]);
        else
            return Usage();
    } catch (const std::exception& E) {
        std::fprintf(stderr, "ba-drawstrip: %s\n", E.what());
        return 1;
    }
    return 0;
}
