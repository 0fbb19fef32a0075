// The read-me command on the log, and what the digit panels show on the screen.
#include "ConsoleRig.h"

namespace {

class WithReadme : public ConsoleRig {
protected:
    WithReadme() {
        ConsoleRig::WithReadme = true;
        Readme = "ba-console\r\nread me first\n";
    }
};

class WithEmptyReadme : public ConsoleRig {
protected:
    WithEmptyReadme() { ConsoleRig::WithReadme = true; }
};

class WithoutReadme : public ConsoleRig {};

class Screen : public ConsoleRig {};

} // namespace

TEST_F(WithReadme, ReplacesTheLogAndLaterLinesFollowIt) {
    Device({0x2F});
    Click(Form1->BitBtn4);
    EXPECT_EQ(Log(), (Lines{"ba-console", "read me first"}));
    Device({0x11});
    EXPECT_EQ(Log(), (Lines{"ba-console", "read me first", "Receive [0x11]"}));
    Click(Form1->BitBtn1);
    EXPECT_TRUE(Log().empty()) << "Clear Memo empties the log";
}

TEST_F(WithEmptyReadme, EmptiesTheLog) {
    Device({0x2F});
    Click(Form1->BitBtn4);
    EXPECT_TRUE(Log().empty());
}

TEST_F(WithoutReadme, ShowsTheOpenErrorAndKeepsTheLog) {
    Device({0x2F});
    Click(Form1->BitBtn4);
    ASSERT_EQ(Boxes->Boxes().size(), 1u);
    EXPECT_EQ(Boxes->Boxes()[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(Boxes->Boxes()[0].Title, "");
    EXPECT_EQ(Boxes->Boxes()[0].Text, "Cannot open file readme.txt.");
    EXPECT_EQ(Log(), (Lines{"Receive [0x2F]"}));
}

TEST_F(Screen, PanelsShowTheCountTheEscrowAndTheTotal) {
    EXPECT_EQ(ShownDigits(Form1->DigitsPanel1), "  0");
    EXPECT_EQ(ShownDigits(Form1->DigitsPanel2), "    0");
    EXPECT_EQ(ShownDigits(Form1->DigitsPanel3), "       0");
    Device({0x81, 0x41});
    EXPECT_EQ(ShownDigits(Form1->DigitsPanel2), "  200");
    Click(Form1->BitBtn6);
    Device({0x10, 0x81, 0x40});
    Click(Form1->BitBtn6);
    Device({0x10});
    EXPECT_EQ(ShownDigits(Form1->DigitsPanel1), "  2");
    EXPECT_EQ(ShownDigits(Form1->DigitsPanel2), "    0");
    EXPECT_EQ(ShownDigits(Form1->DigitsPanel3), "     300");
}
