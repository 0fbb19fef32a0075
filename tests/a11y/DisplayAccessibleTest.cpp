// A digit display as a screen reader reads it in-process: a read-only label with its name and,
// as its value, the number it shows, which is the last Length digits of what it was given.
#include "DigitsPanel.h"
#include "GuiTest.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Shown is Given without its sign, cut to its last Length digits, and Maximum is Length nines:
// 1234 on three digits shows 234 out of at most 999.
struct ShownRow {
    const char* Name;
    TDigitsLength Length;
    std::int64_t Given;
    // Compared exactly as a double, which holds whole numbers of eight digits without rounding.
    double Shown;
    double Maximum;
};

// GoogleTest finds this through the row's namespace and prints the name in place of raw bytes.
void PrintTo(const ShownRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class DisplayAccessibleTest : public GuiTest, public testing::WithParamInterface<ShownRow> {};

TEST_P(DisplayAccessibleTest, IsALabelWhoseValueIsTheNumberShown) {
    const ShownRow& row = GetParam();
    TDigitsPanel panel(nullptr);
    panel.SetAccessibleName("Credit total");
    panel.SetLength(row.Length);
    panel.SetValue(row.Given);
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(panel.Widget());
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->role(), QAccessible::StaticText);
    EXPECT_TRUE(display->state().readOnly);
    EXPECT_EQ(display->text(QAccessible::Name), "Credit total");
    QAccessibleValueInterface* value = display->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), row.Shown);
    EXPECT_EQ(value->minimumValue().toDouble(), 0);
    EXPECT_EQ(value->maximumValue().toDouble(), row.Maximum);
    // The interface fetched before the change is read again, so it has to follow the panel live:
    // the first row goes from 20 to 21.
    panel.SetValue(row.Given + 1);
    EXPECT_EQ(value->currentValue().toDouble(), panel.Value()) << "the value follows the display";
}

const ShownRow Rows[] = {
    {"AllItsDigits", 5, 20, 20, 99999},
    {"TheLastThreeDigits", 3, 1234, 234, 999},
    {"TheLastEightDigitsOfASum", 8, 123456789012, 56789012, 99999999},
    {"TheMagnitudeOfANegativeNumber", 4, -35, 35, 9999},
};

INSTANTIATE_TEST_SUITE_P(Shown, DisplayAccessibleTest, testing::ValuesIn(Rows),
                         [](const auto& Row) { return std::string(Row.param.Name); });

} // namespace
