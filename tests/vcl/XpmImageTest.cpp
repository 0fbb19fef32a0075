// Decoding an XPM image from its text, as the program's icon is held, without the image plugins.
#include "XpmImage.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Three colours, one of them transparent and one named, between comments as an XPM file has them.
const String Sample = "/* XPM */\n"
                      "static const char *sample[] = {\n"
                      "/* columns rows colors chars-per-pixel */\n"
                      "\"4 3 3 1 \",\n"
                      "\"  c None\",\n"
                      "\". c red\",\n"
                      "\"X c #00A600\",\n"
                      "/* pixels */\n"
                      "\" .X \",\n"
                      "\"XX..\",\n"
                      "\".  X\"\n"
                      "};\n";

TEST(XpmImageTest, DecodesAsQtsOwnXpmReaderDoes) {
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(QByteArray::fromStdString(Sample), "XPM"));
    const QImage decoded = DecodeXpm(Sample);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32),
              expected.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(qAlpha(decoded.pixel(0, 0)), 0) << "None is transparent";
    EXPECT_EQ(decoded.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(decoded.pixel(0, 1), qRgb(0x00, 0xA6, 0x00));
}

struct TNotAnImage {
    const char* Name;
    String Text;
};

void PrintTo(const TNotAnImage& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class XpmImageRejectTest : public testing::TestWithParam<TNotAnImage> {};

// Qt's array form reads as many strings as the values announce, so a text with fewer must be
// refused before it.
TEST_P(XpmImageRejectTest, GivesANullImage) {
    EXPECT_TRUE(DecodeXpm(GetParam().Text).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, XpmImageRejectTest,
    testing::Values(TNotAnImage{"Empty", ""},
                    TNotAnImage{"NoXpmComment", Sample.substr(Sample.find('\n') + 1)},
                    TNotAnImage{"RowsMissing", Sample.substr(0, Sample.rfind("\".  X\""))},
                    TNotAnImage{"ColoursAndRowsMissing", "/* XPM */\n\"4 3 3 1\"\n"},
                    TNotAnImage{"ValuesNotNumbers", "/* XPM */\n\"four three\",\n\"  c None\",\n"},
                    TNotAnImage{"NoColours", "/* XPM */\n\"1 1 0 1\",\n\" \"\n"},
                    TNotAnImage{"UnclosedString", "/* XPM */\n\"1 1 1 1\",\n\"  c red\",\n\" "}),
    [](const testing::TestParamInfo<TNotAnImage>& Info) { return Info.param.Name; });

} // namespace
