// Reading stored layouts in the text form syntax.
#include "vcl/FormFile.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using TKind = TStoredValue::TKind;

TStoredValue ValueOf(const String& Text) {
    const TStoredObject root = ParseFormFile("object A: TA\n  P = " + Text + "\nend\n");
    EXPECT_EQ(root.Properties.size(), 1u);
    return root.Properties.at(0).Value;
}

TEST(FormFileTest, ReadsEveryKindOfValue) {
    EXPECT_EQ(ValueOf("-16").Integer, -16);
    EXPECT_EQ(ValueOf("33554432").Integer, 33554432);

    // A doubled quote stands for one quote, #13#10 gives characters by their codes, and the plus
    // sign joins a piece from the next line without adding anything between.
    const TStoredValue text = ValueOf("'It''s'#13#10'ok' +\n    ' more'");
    EXPECT_EQ(text.Kind, TKind::String);
    EXPECT_EQ(text.Text, "It's\r\nok more");
    EXPECT_EQ(ValueOf("''").Text, "");
    // Code 233 is 0xE9. In UTF-8 its bits spread over two bytes, 0xC3 and 0xA9.
    EXPECT_EQ(ValueOf("#233").Text, "\xC3\xA9") << "in UTF-8";

    const TStoredValue identifier = ValueOf("clBtnFace");
    EXPECT_EQ(identifier.Kind, TKind::Identifier);
    EXPECT_EQ(identifier.Text, "clBtnFace");

    const TStoredValue set = ValueOf("[fsBold, fsItalic]");
    EXPECT_EQ(set.Kind, TKind::Set);
    ASSERT_EQ(set.Items.size(), 2u);
    EXPECT_EQ(set.Items[1].Text, "fsItalic");
    EXPECT_TRUE(ValueOf("[]").Items.empty());

    // Unlike the members of a set, the items of a list have only blanks between them and no
    // commas.
    const TStoredValue list = ValueOf("(\n 'Escrow'\n 'No Escrow')");
    EXPECT_EQ(list.Kind, TKind::List);
    ASSERT_EQ(list.Items.size(), 2u);
    EXPECT_EQ(list.Items[1].Text, "No Escrow");

    // Every two digits make one byte, in upper or lower case, and line breaks between bytes do not
    // count.
    const TStoredValue binary = ValueOf("{\n  0A0bFF\n  00}");
    EXPECT_EQ(binary.Kind, TKind::Binary);
    EXPECT_EQ(binary.Bytes, (std::vector<std::uint8_t>{0x0A, 0x0B, 0xFF, 0x00}));
    EXPECT_EQ(ValueOf("{ 0 A\n 0\tB }").Bytes, (std::vector<std::uint8_t>{0x0A, 0x0B}))
        << "blanks between the digits of a byte";
    EXPECT_TRUE(ValueOf("{}").Bytes.empty());
}

TEST(FormFileTest, KeepsObjectsAndPropertiesInStoredOrder) {
    const TStoredObject root = ParseFormFile("object Form1: TForm1\n"
                                             "  Font.Name = 'Arial'\n"
                                             "  Left = 1\n"
                                             "  object Box: TGroupBox\n"
                                             "    object Inner: TCheckBox\n"
                                             "    end\n"
                                             "  end\n"
                                             "  Top = 2\n"
                                             "  object Last: TButton\n"
                                             "  end\n"
                                             "end\n");
    EXPECT_EQ(root.Name, "Form1");
    EXPECT_EQ(root.ClassName, "TForm1");
    // Top is stored after the first child has ended, yet it still belongs to the root and comes
    // third.
    ASSERT_EQ(root.Properties.size(), 3u);
    EXPECT_EQ(root.Properties[0].Name, "Font.Name");
    EXPECT_EQ(root.Properties[2].Name, "Top");
    // Lines count from 1, and the line of the property itself is kept: Top stands on the eighth.
    EXPECT_EQ(root.Properties[2].Line, 8);
    ASSERT_EQ(root.Children.size(), 2u);
    EXPECT_EQ(root.Children[0].Name, "Box");
    EXPECT_EQ(root.Children[0].Children.at(0).ClassName, "TCheckBox");
    EXPECT_EQ(root.Children[1].Name, "Last");
    EXPECT_EQ(root.Children[1].Line, 9);
}

// A faulty layout and the complete message, line number included, that parsing it has to give.
struct BrokenLayout {
    const char* Text;
    const char* Message;
};

// GoogleTest finds this by the argument's type and uses it to print the parameter; without it, a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const BrokenLayout& Layout, std::ostream* Out) {
    *Out << Layout.Message;
}

class FormFileErrorTest : public testing::TestWithParam<BrokenLayout> {};

TEST_P(FormFileErrorTest, NamesTheLineAndTheFault) {
    try {
        ParseFormFile(GetParam().Text);
        FAIL() << "no error";
    } catch (const EParserError& E) {
        EXPECT_EQ(E.Message(), GetParam().Message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FormFileErrorTest,
    testing::Values(
        BrokenLayout{"thing A: TA\nend\n", "Line 1: 'object' expected"},
        BrokenLayout{"object A TA\nend\n", "Line 1: ':' expected"},
        BrokenLayout{"object A: TA\n  Left 3\nend\n", "Line 2: '=' expected"},
        BrokenLayout{"object A: TA\n  Left = 3\n", "Line 3: 'end' expected for A"},
        BrokenLayout{"object A: TA\n  C = 'open\nend\n", "Line 2: unterminated string"},
        BrokenLayout{"object A: TA\n  C = #300\nend\n", "Line 2: character code above 255"},
        BrokenLayout{"object A: TA\n  D = { 0A1 }\nend\n",
                     "Line 2: odd number of hexadecimal digits"},
        BrokenLayout{"object A: TA\n  D = { 0G }\nend\n", "Line 2: hexadecimal digit expected"},
        BrokenLayout{"object A: TA\n  D = { 0A\nend\n", "Line 3: hexadecimal digit expected"},
        BrokenLayout{"object A: TA\n  D = {\n 0A0", "Line 3: '}' expected"},
        BrokenLayout{"object A: TA\n  X = 1.5\nend\n", "Line 2: integer expected"},
        BrokenLayout{"object A: TA\n  X = <\nend\n", "Line 2: property value expected"},
        BrokenLayout{"object A: TA\n  S = [a b]\nend\n", "Line 2: ',' expected"},
        BrokenLayout{"object A: TA\nend\nend\n", "Line 3: text after the end of the root object"}));

} // namespace
