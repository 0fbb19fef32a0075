// A bill whose value line, and so its switch caption, is not a 32-bit integer: numbers past 32
// bits, signs, blanks, junk, 100,000 digits. Such a bill is told to the operator in a stop box
// ("'<caption>' is not a valid integer value.", as plain text even where it looks like markup),
// nothing is sent for it and its state stays as it was; the codes after it are handled all the
// same. A caption that converts is taken as usual.
#include "ConsoleRig.h"
#include "Junk.h"

#include "TransactionState.h"

#include <optional>

namespace {

struct CaptionCase {
    const char* Name;
    std::string Caption;
    std::optional<std::int32_t> Value; // none: not an integer
};

void PrintTo(const CaptionCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

const CaptionCase Cases[] = {
    {"LargestInteger", "2147483647", 2147483647},
    {"SmallestInteger", "-2147483648", -2147483647 - 1},
    {"PlusSign", "+5", 5},
    {"MinusZero", "-0", 0},
    {"LeadingBlanks", "  7", 7},
    {"OnePastTheLargest", "2147483648", std::nullopt},
    {"OneBelowTheSmallest", "-2147483649", std::nullopt},
    {"ThirtyTwoBitsUnsigned", "4294967296", std::nullopt},
    {"TwentyDigits", "99999999999999999999", std::nullopt},
    {"TrailingBlank", "8 ", std::nullopt},
    {"Empty", "", std::nullopt},
    {"Blank", " ", std::nullopt},
    {"SignOnly", "-", std::nullopt},
    {"Exponent", "1e3", std::nullopt},
    {"Junk", JunkLine(30, 7), std::nullopt},
    {"Markup", "<b>5</b>", std::nullopt},
    {"HundredThousandDigits", std::string(100000, '1'), std::nullopt},
};

// Bill type 3 takes the caption from the third line of "BILLVALUE.TXT".
class BillValueCaptionTest : public ConsoleRig, public testing::WithParamInterface<CaptionCase> {
protected:
    BillValueCaptionTest() { BillValues = "100\r\n200\r\n" + GetParam().Caption + "\r\n"; }

    void SetUp() override {
        ConsoleRig::SetUp();
        Boxes = std::make_unique<MessageBoxRecorder>([this](const RecordedBox&) {
            const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ShownAsPlainText.push_back(box && box->textFormat() == Qt::PlainText);
        });
    }

    std::vector<bool> ShownAsPlainText;
};

TEST_P(BillValueCaptionTest, IsTakenOrToldAndTheNextCodesAreHandled) {
    const CaptionCase& c = GetParam();
    // The junk is no UTF-8, so it is read as Latin-1; the other captions are ASCII.
    const std::string shown = Latin1AsUtf8(c.Caption);
    ASSERT_EQ(Form1->CheckBox3->Caption(), shown);
    Form1->CheckBox3->SetChecked(true);
    Device({0x81, 0x42, 0x2F});
    Device({0x81, 0x43}); // a bill of type 4, switched off

    EXPECT_EQ(Log(), (Lines{"Receive [0x81][0x02]", "Receive [0x2F]", "Receive [0x81][0x03]",
                            "Send      [0x0F]"}));
    EXPECT_EQ(Wire(), (Bytes{0x0F}))
        << "only the reject of type 4: the bill waits for the operator";
    EXPECT_EQ(Talk().EscrowActive, 1);
    EXPECT_EQ(Talk().BillValue, c.Value.value_or(0));
    EXPECT_EQ(Talk().DecisionPending, c.Value ? 1 : 0);
    EXPECT_EQ(Form1->BitBtn6->Enabled(), c.Value.has_value());
    if (c.Value) {
        EXPECT_TRUE(Boxes->Boxes().empty());
        return;
    }
    ASSERT_EQ(Boxes->Boxes().size(), 1u);
    EXPECT_EQ(Boxes->Boxes()[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(Boxes->Boxes()[0].Text == "'" + shown + "' is not a valid integer value.");
    EXPECT_EQ(ShownAsPlainText, std::vector<bool>{true});
}

INSTANTIATE_TEST_SUITE_P(Captions, BillValueCaptionTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<CaptionCase>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
