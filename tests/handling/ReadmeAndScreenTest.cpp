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

// Far more lines than the log keeps, within the read-me's 16 MiB, so that reading them takes far
// longer than a batch of codes takes to arrive.
constexpr int BigReadmeLines = 1400000;
constexpr int LogCap = 1000000; // the lines the log keeps

std::string BigReadmeLine(int N) {
    return "r" + std::to_string(N);
}

class WithABigReadme : public ConsoleRig {
protected:
    WithABigReadme() {
        ConsoleRig::WithReadme = true;
        for (int n = 0; n < BigReadmeLines; ++n)
            Readme += BigReadmeLine(n) + "\r\n";
    }

    // The log is full and ends with Tail.
    static bool FullAndEndsWith(const Lines& Tail) {
        const TStrings* log = Form1->Memo1->Lines();
        if (log->Count() != LogCap)
            return false;
        for (std::size_t i = 0; i < Tail.size(); ++i)
            if (log->Strings(LogCap - static_cast<int>(Tail.size() - i)) != Tail[i])
                return false;
        return true;
    }
};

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

// The click is not followed by settling: the power-up report comes while the read-me is read.
TEST_F(WithABigReadme, CodesArrivingWhileItLoadsAreAnsweredAndFollowItsLines) {
    QTest::mouseClick(Form1->BitBtn4->Widget(), Qt::LeftButton);
    Acceptor.Write({0x80});
    const Lines answered = {BigReadmeLine(BigReadmeLines - 1), "Receive [0x80]",
                            "Send      [0x02]"};
    ASSERT_TRUE(ServeUntil([&] { return FullAndEndsWith(answered); }, std::chrono::seconds(60)));
    Device({0x11});
    EXPECT_TRUE(FullAndEndsWith({"Receive [0x80]", "Send      [0x02]", "Receive [0x11]"}));
    EXPECT_EQ(Form1->Memo1->Lines()->Strings(0), BigReadmeLine(BigReadmeLines - LogCap + 3))
        << "the oldest of the read-me's lines went for the three after them";
    EXPECT_EQ(Wire(), Bytes{0x02});
    EXPECT_TRUE(Boxes->Boxes().empty());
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
