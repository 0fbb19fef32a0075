// The layer's own decoding of marked UTF-8 and UTF-16 against Qt's decoder, which the memo's
// files were read with before: ill-formed sequences, cut sequences, surrogates, a second mark and
// NULs come out the same, byte for byte.
#include "TextDecoding.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct MarkRow {
    const char* Name;
    std::string Mark;
    QStringConverter::Encoding Encoding;
};

void PrintTo(const MarkRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class TextDecodingTest : public testing::TestWithParam<MarkRow> {};

String QtDecoded(const std::string& Body, QStringConverter::Encoding Encoding) {
    QStringDecoder decoder(Encoding);
    String text = QString(decoder(QByteArrayView(Body.data(), static_cast<qsizetype>(Body.size()))))
                      .toUtf8()
                      .toStdString();
    ReplaceNuls(text);
    return text;
}

// Bytes that start, end, break and cut sequences, and make surrogates and marks, more often than
// chance would.
std::string RandomBody(std::mt19937& Random) {
    static const unsigned char Telling[] = {
        0x00, 0x41, 0x0A, 0x0D, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
        0xED, 0xEF, 0xBB, 0xF0, 0xF4, 0xF5, 0xFF, 0xFE, 0xD8, 0xDB, 0xDC, 0xDF, 0x3D, 0xBE};
    std::string body;
    const std::size_t length = Random() % 24;
    for (std::size_t i = 0; i < length; ++i)
        body += static_cast<char>(Random() % 4 == 0 ? Random() % 256
                                                    : Telling[Random() % sizeof Telling]);
    return body;
}

TEST_P(TextDecodingTest, GivesWhatQtsDecoderGives) {
    const MarkRow& row = GetParam();
    std::mt19937 random(20240611);
    for (int i = 0; i < 200000; ++i) {
        const std::string body = RandomBody(random);
        const TDecodedText decoded = DecodeText(row.Mark + body, true, fbDecoded);
        ASSERT_EQ(decoded.Text, QtDecoded(body, row.Encoding))
            << testing::PrintToString(std::vector<unsigned char>(body.begin(), body.end()));
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, TextDecodingTest,
                         testing::Values(MarkRow{"Utf8", "\xEF\xBB\xBF", QStringConverter::Utf8},
                                         MarkRow{"Utf16Le", "\xFF\xFE", QStringConverter::Utf16LE},
                                         MarkRow{"Utf16Be", "\xFE\xFF", QStringConverter::Utf16BE}),
                         [](const auto& Info) { return Info.param.Name; });

} // namespace
